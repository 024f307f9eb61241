# Makes one template database from schema scripts.
#   cmake -DISQL=<isql-fb> -DOUTPUT=<file.FDB> -DSCRIPTS=<a.sql|b.sql>
#         [-DUPGRADE=<trelvo_schema_upgrade> -DKIND=<common|company>] -P MakeTemplateDatabase.cmake
# isql makes version 1 from the scripts; with UPGRADE the program's upgrade
# steps then bring it to the newest version. The database is made under a
# temporary name and renamed when everything ran without error, so a failed
# build never leaves a half-made template.
foreach(var ISQL OUTPUT SCRIPTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeTemplateDatabase: ${var} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
set(partial "${OUTPUT}.partial")
set(driver "${OUTPUT}.sql")
file(REMOVE "${partial}" "${driver}")
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")

set(text "SET NAMES UTF8;\nCREATE DATABASE '${partial}' USER 'SYSDBA' PASSWORD 'pondelnik' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250;\n")
foreach(script IN LISTS SCRIPTS)
  string(APPEND text "INPUT '${script}';\n")
endforeach()
string(APPEND text "COMMIT;\nEXIT;\n")
file(WRITE "${driver}" "${text}")

execute_process(
  COMMAND "${ISQL}" -q -bail -i "${driver}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
file(REMOVE "${driver}")
if(NOT result EQUAL 0 OR err MATCHES "Statement failed|SQLSTATE")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "Making ${OUTPUT} failed:\n${out}\n${err}")
endif()
if(DEFINED UPGRADE AND NOT UPGRADE STREQUAL "")
  execute_process(
    COMMAND "${UPGRADE}" "${partial}" "${KIND}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "Upgrading ${OUTPUT} failed:\n${out}\n${err}")
  endif()
endif()
file(RENAME "${partial}" "${OUTPUT}")
