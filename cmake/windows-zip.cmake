# Packs the Windows zip (cmake -P): the exe, README and LICENSE as text with CR LF line ends,
# and the sample collection. Called with EXE, SOURCE (the source tree), STAGE (a scratch
# folder) and ZIP (the archive to make).
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${EXE} DESTINATION ${STAGE})
foreach(pair "README.md;README.txt" "LICENSE;LICENSE.txt")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(READ ${SOURCE}/${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${STAGE}/${to} "${text}")
endforeach()
# The collection as the program reads it, and its text as --dump writes it, byte for byte.
file(COPY ${SOURCE}/examples/drucker.dat ${SOURCE}/examples/drucker.txt DESTINATION ${STAGE})
file(REMOVE ${ZIP})
execute_process(COMMAND zip -q -X -9 ${ZIP} dat2tdt.exe README.txt LICENSE.txt drucker.dat
                        drucker.txt
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip failed")
endif()
