' GUESS.BAS - a number guessing game
DECLARE SUB ShowScore (Tries%)
10 CLS : RANDOMIZE TIMER
20 secret = INT(RND * 100) + 1: tries = 0
30 INPUT "Your guess";guess
40 tries = tries + 1
50 IF guess < secret THEN PRINT "Higher!": GOTO 30
60 IF guess > secret THEN PRINT "Lower!": GOTO 30 ELSE GOSUB 100
70 READ msg$ : PRINT msg$
80 END
100 SELECT CASE tries
110 CASE 1: PRINT "Lucky!"
120 CASE IS < 7: PRINT "Good."
130 CASE ELSE: PRINT "Keep practising."
140 END SELECT
150 ShowScore tries : RETURN
DATA "Thanks for playing"

SUB ShowScore (Tries%)
PRINT "Tries:"; Tries%   ' how many it took
END SUB
