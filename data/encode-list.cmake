# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DICONV=... -DSOURCE=list.utf8.txt -DTARGET=list.txt -P encode-list.cmake
# Writes the UTF-8 list in Windows-1251 with CR LF line ends. iconv refuses a
# letter that Windows-1251 lacks, so such a line stops the build.
execute_process(
    COMMAND ${ICONV} -f UTF-8 -t WINDOWS-1251 ${SOURCE}
    OUTPUT_VARIABLE encoded
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SOURCE} holds text that Windows-1251 cannot write")
endif()
string(REPLACE "\r\n" "\n" encoded "${encoded}")
string(REPLACE "\n" "\r\n" encoded "${encoded}")
file(WRITE ${TARGET} "${encoded}")
