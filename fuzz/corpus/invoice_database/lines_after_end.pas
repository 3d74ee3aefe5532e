*7
A1
03/05/94
03/01/94
PO
              1              C                                                    Nut           1.00           1.00           1.00           0.00         $ 1.00  END
noise after the end

*8
B2



              2              D                                                   Bolt           1.00           1.00           1.00           0.00         $ 1.00     
