# SPDX-License-Identifier: GPL-3.0-or-later
# The release notes made into AppStream releases and a Debian changelog, and
# the notes the build must refuse.
#   cmake -DRELEASE_NOTES_MODULE=packaging/ReleaseNotes.cmake -P release_notes.cmake
include(${RELEASE_NOTES_MODULE})

set(maintainer "Тармелон maintainers <tarmelon@example.org>")

function(expect what actual expected)
    if(NOT actual STREQUAL expected)
        message(SEND_ERROR "${what}:\n--- expected\n${expected}\n--- got\n${actual}\n---")
    endif()
endfunction()

# Three releases: comments and blank lines skipped, continued notes, text that
# XML must escape and that a CMake list would split; the weekdays fall on
# either side of a leap day and of the year's turn.
tarmelon_release_notes([[
# a comment
2.0 2024-02-29
- Faster search & a <wider> list; [really]
  on two lines.
- One more.

1.1 2023-01-01
- Fixes.
1.0 2021-10-05
- First.
]] tarmelon 2.0 "${maintainer}" good)
expect("error of good notes" "${good_ERROR}" "")
expect("date of the newest release" "${good_DATE}" "2024-02-29")
expect("AppStream releases" "${good_APPSTREAM}" [[
    <release version="2.0" date="2024-02-29">
      <description>
        <ul>
          <li>Faster search &amp; a &lt;wider&gt; list; [really] on two lines.</li>
          <li>One more.</li>
        </ul>
      </description>
    </release>
    <release version="1.1" date="2023-01-01">
      <description>
        <ul>
          <li>Fixes.</li>
        </ul>
      </description>
    </release>
    <release version="1.0" date="2021-10-05">
      <description>
        <ul>
          <li>First.</li>
        </ul>
      </description>
    </release>
]])
expect("Debian changelog" "${good_CHANGELOG}" "tarmelon (2.0) unstable; urgency=medium

  * Faster search & a <wider> list; [really]
    on two lines.
  * One more.

 -- ${maintainer}  Thu, 29 Feb 2024 00:00:00 +0000

tarmelon (1.1) unstable; urgency=medium

  * Fixes.

 -- ${maintainer}  Sun, 01 Jan 2023 00:00:00 +0000

tarmelon (1.0) unstable; urgency=medium

  * First.

 -- ${maintainer}  Tue, 05 Oct 2021 00:00:00 +0000
")

# Lines that end in a backslash, which a CMake list would join to the next
# line; the leap day of a year that divides by 400.
tarmelon_release_notes([[
2.0 2000-02-29
- Saved under C:\
- Folders end in \
  as on Windows: D:\
- Last.
]] tarmelon 2.0 "${maintainer}" backslash)
expect("error of notes with backslashes" "${backslash_ERROR}" "")
expect("AppStream releases with backslashes" "${backslash_APPSTREAM}" [[
    <release version="2.0" date="2000-02-29">
      <description>
        <ul>
          <li>Saved under C:\</li>
          <li>Folders end in \ as on Windows: D:\</li>
          <li>Last.</li>
        </ul>
      </description>
    </release>
]])
expect("Debian changelog with backslashes" "${backslash_CHANGELOG}" "tarmelon (2.0) unstable; urgency=medium

  * Saved under C:\\
  * Folders end in \\
    as on Windows: D:\\
  * Last.

 -- ${maintainer}  Tue, 29 Feb 2000 00:00:00 +0000
")

# Notes the build refuses, with the reason it gives.
function(expect_refused what text reason)
    tarmelon_release_notes("${text}" tarmelon 2.0 "${maintainer}" refused)
    expect("${what}" "${refused_ERROR}" "${reason}")
endfunction()
expect_refused("newest release is not the project's version" "1.1 2024-01-01\n- A note.\n"
    "the newest release is 1.1, but the project's version is 2.0: write the notes of 2.0 above the others")
expect_refused("note before any release" "- A note.\n2.0 2024-01-01\n- Another.\n"
    "line 1: a note before the first release line")
expect_refused("release without notes, followed by another" "2.0 2024-01-01\n1.0 2023-01-01\n- A note.\n"
    "release 2.0 has no notes")
expect_refused("last release without notes" "2.0 2024-01-01\n- A note.\n1.0 2023-01-01\n"
    "release 1.0 has no notes")
expect_refused("month out of range" "2.0 2024-13-01\n- A note.\n"
    "line 1: no such date: 2.0 2024-13-01")
expect_refused("day out of range" "2.0 2024-01-00\n- A note.\n"
    "line 1: no such date: 2.0 2024-01-00")
expect_refused("30 February" "2.0 2026-02-30\n- A note.\n"
    "line 1: no such date: 2.0 2026-02-30")
expect_refused("29 February in a year that is not a leap year" "2.0 2023-02-29\n- A note.\n"
    "line 1: no such date: 2.0 2023-02-29")
expect_refused("29 February in a century that does not divide by 400" "2.0 2100-02-29\n- A note.\n"
    "line 1: no such date: 2.0 2100-02-29")
expect_refused("31 April" "2.0 2024-04-31\n- A note.\n"
    "line 1: no such date: 2.0 2024-04-31")
expect_refused("date in another format" "2.0 29.02.2024\n- A note.\n"
    "line 1: neither a release, a note nor the continuation of one: 2.0 29.02.2024")
expect_refused("continuation without a note" "2.0 2024-01-01\n  loose words\n"
    "line 2: neither a release, a note nor the continuation of one:   loose words")
expect_refused("only comments" "# nothing yet\n\n" "no release at all")
