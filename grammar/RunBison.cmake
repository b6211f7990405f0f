# Generates a parser with bison and holds its conflicts to the pinned counts.
#   cmake -DBISON=bison -DOUTPUT=parser.cpp -DJOINED=grammar.y -DSOURCES="a.y|b.y"
#         -DEXPECT_SR=n -DEXPECT_RR=n [-DALLOW_UNUSED="name|..."] -P RunBison.cmake
# The sources are joined, in order, into JOINED. A deterministic bison parser
# cannot pin reduce/reduce conflicts with %expect-rr, so both counts are checked
# here: a grammar change that adds or removes a conflict fails the build until the
# counts below the grammar's file list are updated on purpose. Nonterminals named in
# ALLOW_UNUSED (phrases kept for command families not written yet) may be unused.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" SOURCES "${SOURCES}")
string(REPLACE "|" ";" ALLOW_UNUSED "${ALLOW_UNUSED}")
file(WRITE "${JOINED}" "")
foreach(source IN LISTS SOURCES)
  file(READ "${source}" text)
  file(APPEND "${JOINED}" "${text}")
endforeach()

execute_process(
  COMMAND "${BISON}" -Wall -fnone -o "${OUTPUT}" "${JOINED}"
  RESULT_VARIABLE result
  ERROR_VARIABLE diagnostics)

set(found_sr 0)
set(found_rr 0)
set(unexpected_unused 0)
set(remaining "")
string(REPLACE "\n" ";" lines "${diagnostics}")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "warning: ([0-9]+) shift/reduce conflicts? \\[")
    set(found_sr ${CMAKE_MATCH_1})
  elseif(line MATCHES "warning: ([0-9]+) reduce/reduce conflicts? \\[")
    set(found_rr ${CMAKE_MATCH_1})
  elseif(line MATCHES "note: rerun with option '-Wcounterexamples'")
  elseif(line MATCHES "warning: nonterminal useless in grammar: ([^ ]+) ")
    set(name "${CMAKE_MATCH_1}")
    # Mid-rule actions of the unused phrases have generated names ($@n).
    if(NOT name MATCHES "^\\$@[0-9]+$" AND NOT name IN_LIST ALLOW_UNUSED)
      set(unexpected_unused 1)
      list(APPEND remaining "${line}")
    endif()
  elseif(line MATCHES "warning: [0-9]+ (nonterminals|rules) useless in grammar")
    list(APPEND summary "${line}")
  else()
    list(APPEND remaining "${line}")
  endif()
endforeach()
if(unexpected_unused)
  list(APPEND remaining ${summary})
endif()
foreach(line IN LISTS remaining)
  message("${line}")
endforeach()

if(NOT result EQUAL 0)
  message(FATAL_ERROR "bison failed on ${JOINED}")
endif()
if(NOT found_sr EQUAL EXPECT_SR OR NOT found_rr EQUAL EXPECT_RR)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${JOINED}: ${found_sr} shift/reduce and ${found_rr} reduce/reduce conflicts; "
                      "pinned: ${EXPECT_SR} and ${EXPECT_RR}")
endif()
