*1001
A1.00           5.00           0.25           5.25     
              1             P2                                                 GADGET           2.00           2.00           5.00           0.00          5.25  END
*1002
B200
03/06/94

*not a marker: purchase order
             10             P3A DESCRIPTION OF FIFTY-FIVE CHARACTERS, EXACTLY AS WIDE           9.99          99.90          99.90           0.00          99.90     
