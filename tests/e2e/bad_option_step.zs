# An option step naming no integer option of option.json.
wait 1
option db 1
