# Only frames, so frame mode can run the same: start-up to the title.
wait 420
check scene WelcomeScene
