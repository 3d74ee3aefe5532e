A100
X
B200
after the end mark
