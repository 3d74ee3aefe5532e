A100
Harbor Hardware Co.
1234
17 Dock Street
Port Alden, ME 04001
B200
Maple Leaf Bakery

220 Main Street
Riverton, VT 05401
C300
Summit Outfitters
88
5 Ridge Road
Highpoint, NH 03101
