# Writes OUTPUT: one line "TOKEN_CPID_NAME," per command code that the grammar can
# set, sorted and once each. Read from SOURCES (joined with '|'): the new-syntax
# rule files and the grammar's action helpers; every TOKEN_CPID_ name written on
# a line other than a %token declaration counts (the declarations name every
# code, also those no rule sets). The legacy grammar sets no command code.
string(REPLACE "|" ";" sources "${SOURCES}")
set(codes)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "TOKEN_CPID_")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*%token")
      continue()
    endif()
    string(REGEX MATCHALL "TOKEN_CPID_[A-Z0-9_]+" names "${line}")
    list(APPEND codes ${names})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES codes)
list(SORT codes)
list(LENGTH codes count)
if(count EQUAL 0)
  message(FATAL_ERROR "no command code found in ${SOURCES}")
endif()
string(REPLACE ";" ",\n" text "${codes}")
file(WRITE "${OUTPUT}" "${text},\n")
