' GUESS.BAS - a number guessing game
DECLARE SUB ShowScore (Tries%)
CLS
RANDOMIZE TIMER
Secret% = INT(RND * 100) + 1
Tries% = 0
Lab30:
  INPUT "Your guess"; Guess%
  Tries% = Tries% + 1
  IF Guess% < Secret% THEN
    PRINT "Higher!"
    GOTO Lab30
  END IF
  IF Guess% > Secret% THEN
    PRINT "Lower!"
    GOTO Lab30
   ELSE
    GOSUB Lab100
  END IF
  READ Msg$
  PRINT Msg$
  END
Lab100:
  SELECT CASE Tries%
   CASE 1
    PRINT "Lucky!"
   CASE IS < 7
    PRINT "Good."
   CASE ELSE
    PRINT "Keep practising."
  END SELECT
  ShowScore Tries%
  RETURN
  DATA "Thanks for playing"

SUB ShowScore (Tries%)
  PRINT "Tries:"; Tries% ' how many it took
END SUB
