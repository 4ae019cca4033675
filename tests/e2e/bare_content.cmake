# A content folder holding only the two packages start-up cannot do without
# (the template tables and the layouts), copied from the built content:
#   cmake -DFROM=<build>/content -DTO=<folder> -P bare_content.cmake
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/temp/temp.zib DESTINATION ${TO}/temp)
file(COPY ${FROM}/uicfg/uicfg.zib DESTINATION ${TO}/uicfg)
