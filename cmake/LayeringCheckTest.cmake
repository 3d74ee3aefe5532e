# Proves the layering check on a copy of src/: the copy as it is passes; with an include of
# app/ added to a file of model/ (which links nothing), and a Qt header to a file of
# datafiles/, the check fails and names both files and both includes.
#
#   cmake -DTABLE=... -DSOURCE_DIR=src -DSCRATCH=dir -DCHECK=CheckLayering.cmake -P LayeringCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${TABLE} -DSOURCE_DIR=${SCRATCH}/src -P ${CHECK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

function(fail what text)
  message(FATAL_ERROR "layering_check: ${what}; the check said:\n${text}")
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${SOURCE_DIR} DESTINATION ${SCRATCH})

run_check(code text)
if(NOT code EQUAL 0)
  fail("the source tree as it is fails the check" "${text}")
endif()

file(WRITE ${SCRATCH}/src/model/UpwardInclude.cpp "#include \"model/Amount.h\"\n#include \"app/InvoiceApp.h\"\n")
file(WRITE ${SCRATCH}/src/datafiles/QtInclude.h "#pragma once\n#include <QString>\n")
run_check(code text)
string(FIND "${text}" "src/model/UpwardInclude.cpp: #include \"app/InvoiceApp.h\": model/ does not link app/" upward)
string(FIND "${text}" "src/datafiles/QtInclude.h: #include <QString>: datafiles/ does not link Qt" qt)
string(FIND "${text}" "model/Amount.h\":" allowed)
if(code EQUAL 0)
  fail("an include of app/ from model/ passes the check" "${text}")
elseif(upward EQUAL -1)
  fail("the failure does not name src/model/UpwardInclude.cpp and its include" "${text}")
elseif(qt EQUAL -1)
  fail("the failure does not name the Qt header included in datafiles/" "${text}")
elseif(NOT allowed EQUAL -1)
  fail("the check complains about an include of the file's own folder" "${text}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
