# The title, then a shot of it by the script.
wait scene WelcomeScene
wait 10
shot script-title.png
check scene WelcomeScene
