# SPDX-License-Identifier: GPL-3.0-or-later
# The release notes (release-notes.txt) are written once and read by the
# build, which turns them into what each reader of them expects: the
# <release> elements of the AppStream metadata, the Debian changelog, and the
# date of the newest release for the manual pages.
#
#   tarmelon_release_notes(TEXT PACKAGE VERSION MAINTAINER PREFIX)
#
# TEXT is the notes' content, VERSION the project's version, which must be the
# newest release's. Sets in the caller's scope PREFIX_ERROR (empty when the
# notes are good; the reason otherwise, and then nothing else),
# PREFIX_APPSTREAM, PREFIX_CHANGELOG and PREFIX_DATE.
#
# The format: a release starts with a line "VERSION YYYY-MM-DD"; each note
# under it starts with "- ", and an indented line continues the note above.
# Blank lines and lines starting with # are skipped. The changelog keeps the
# notes' line breaks, so that its lines are as short as the notes'.

function(_tarmelon_weekday year month day result)
    # Sakamoto's method; 0 is Sunday.
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    if(month LESS 3)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
    set(${result} ${weekday} PARENT_SCOPE)
endfunction()

# Whether the month has that day, in the Gregorian calendar: a year that
# divides by 4 is a leap year, unless it divides by 100 and not by 400.
function(_tarmelon_date_exists year month day result)
    set(${result} FALSE PARENT_SCOPE)
    if(month LESS 1 OR month GREATER 12 OR day LESS 1)
        return()
    endif()
    set(month_lengths 31 28 31 30 31 30 31 31 30 31 30 31)
    math(EXPR index "${month} - 1")
    list(GET month_lengths ${index} length)
    math(EXPR by_4 "${year} % 4")
    math(EXPR by_100 "${year} % 100")
    math(EXPR by_400 "${year} % 400")
    if(month EQUAL 2 AND by_4 EQUAL 0 AND (NOT by_100 EQUAL 0 OR by_400 EQUAL 0))
        set(length 29)
    endif()
    if(NOT day GREATER length)
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

# The date as Debian's changelog writes it, e.g. "Sat, 12 Dec 2026 00:00:00 +0000".
function(_tarmelon_changelog_date year month day result)
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    _tarmelon_weekday(${year} ${month} ${day} weekday)
    list(GET weekdays ${weekday} weekday_name)
    math(EXPR month_index "${month} - 1")
    list(GET months ${month_index} month_name)
    math(EXPR day_number "${day}")
    if(day_number LESS 10)
        set(day_number "0${day_number}")
    endif()
    set(${result} "${weekday_name}, ${day_number} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

function(_tarmelon_xml_text text result)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(tarmelon_release_notes text package version maintainer prefix)
    # A CMake list cannot hold a semicolon, square brackets join its elements,
    # and a backslash at an element's end escapes the semicolon after it,
    # which joins the next line; stand-ins, which no escaping changes, keep
    # them until the texts are made.
    string(REPLACE "\\" "@tarmelon-backslash@" text "${text}")
    string(REPLACE ";" "@tarmelon-semicolon@" text "${text}")
    string(REPLACE "[" "@tarmelon-open@" text "${text}")
    string(REPLACE "]" "@tarmelon-close@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    set(appstream "")
    set(changelog "")
    set(date "")
    set(release "")      # the version of the release being read
    set(release_end "")  # what closes it in the changelog: the trailer line
    set(notes 0)         # notes read under it
    set(note "")         # the note being read, for AppStream on one line
    set(error "")
    set(number 0)

    macro(_end_note)
        if(NOT note STREQUAL "")
            _tarmelon_xml_text("${note}" xml)
            string(APPEND appstream "          <li>${xml}</li>\n")
            set(note "")
        endif()
    endmacro()
    # Sets error when the release just read has no notes.
    macro(_end_release)
        _end_note()
        if(NOT release STREQUAL "")
            if(notes EQUAL 0)
                set(error "release ${release} has no notes")
            endif()
            string(APPEND appstream "        </ul>\n      </description>\n    </release>\n")
            string(APPEND changelog "${release_end}")
        endif()
    endmacro()

    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*$" OR line MATCHES "^#")
            continue()
        elseif(line MATCHES "^([0-9]+(\\.[0-9]+)*) ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
            set(header_version ${CMAKE_MATCH_1})
            set(year ${CMAKE_MATCH_3})
            set(month ${CMAKE_MATCH_4})
            set(day ${CMAKE_MATCH_5})
            _tarmelon_date_exists(${year} ${month} ${day} date_exists)
            if(NOT date_exists)
                set(error "line ${number}: no such date: ${line}")
                break()
            endif()
            _end_release()
            if(NOT error STREQUAL "")
                break()
            endif()
            if(release STREQUAL "")
                if(NOT header_version STREQUAL version)
                    set(error "the newest release is ${header_version}, but the project's version is ${version}: write the notes of ${version} above the others")
                    break()
                endif()
                set(date "${year}-${month}-${day}")
            else()
                string(APPEND changelog "\n")
            endif()
            set(release ${header_version})
            set(notes 0)
            _tarmelon_changelog_date(${year} ${month} ${day} changelog_date)
            string(APPEND appstream "    <release version=\"${release}\" date=\"${year}-${month}-${day}\">\n"
                                    "      <description>\n        <ul>\n")
            string(APPEND changelog "${package} (${release}) unstable; urgency=medium\n\n")
            set(release_end "\n -- ${maintainer}  ${changelog_date}\n")
        elseif(line MATCHES "^- (.+)$")
            if(release STREQUAL "")
                set(error "line ${number}: a note before the first release line")
                break()
            endif()
            _end_note()
            set(note "${CMAKE_MATCH_1}")
            math(EXPR notes "${notes} + 1")
            string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^[ \t]+(.+)$" AND NOT note STREQUAL "")
            string(APPEND note " ${CMAKE_MATCH_1}")
            string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
        else()
            set(error "line ${number}: neither a release, a note nor the continuation of one: ${line}")
            break()
        endif()
    endforeach()
    if(error STREQUAL "")
        _end_release()
    endif()
    if(error STREQUAL "" AND release STREQUAL "")
        set(error "no release at all")
    endif()

    foreach(name error appstream changelog)
        string(REPLACE "@tarmelon-semicolon@" ";" ${name} "${${name}}")
        string(REPLACE "@tarmelon-open@" "[" ${name} "${${name}}")
        string(REPLACE "@tarmelon-close@" "]" ${name} "${${name}}")
        string(REPLACE "@tarmelon-backslash@" "\\" ${name} "${${name}}")
    endforeach()
    set(${prefix}_ERROR "${error}" PARENT_SCOPE)
    if(NOT error STREQUAL "")
        return()
    endif()
    set(${prefix}_APPSTREAM "${appstream}" PARENT_SCOPE)
    set(${prefix}_CHANGELOG "${changelog}" PARENT_SCOPE)
    set(${prefix}_DATE "${date}" PARENT_SCOPE)
endfunction()
