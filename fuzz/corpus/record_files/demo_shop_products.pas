HAM16
Claw hammer, 16 oz
12.50
YES
NAILS
Box of 100 common nails
3.25
YES
ROPE
Manila rope, per foot
0.40
NO
DELIV
Local delivery
15.00
NO
