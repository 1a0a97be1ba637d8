# Writes the manual page of kesr-cli from its --help text (run with cmake -P):
#   cmake -DHELP=help.txt -DOUTPUT=kesr-cli.1 -DVERSION=0.40 -P ManPage.cmake
# The help text is the one source: a command added there appears here.
file(STRINGS "${HELP}" lines)

function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page ".TH KESR-CLI 1 \"\" \"kesr ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nkesr-cli \\- edit and inspect Kessarine save games from the command line\n")
string(APPEND page ".SH SYNOPSIS\n.B kesr-cli\n.I COMMAND\n[\\fIARGUMENTS\\fR]\n")
string(APPEND page ".SH DESCRIPTION\n")
set(section intro)
foreach(line IN LISTS lines)
  if(line MATCHES "^usage:")
    continue()
  elseif(line STREQUAL "commands:")
    string(APPEND page ".SH COMMANDS\n")
    set(section commands)
  elseif(line STREQUAL "")
    if(section STREQUAL "intro")
      string(APPEND page ".PP\n")
    endif()
  elseif(section STREQUAL "intro")
    roff_escape("${line}" text)
    string(APPEND page "${text}\n")
  elseif(line MATCHES "^      e\\.g\\. (.*)$")
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND page ".RS\n.PP\nExample:\n.EX\n${text}\n.EE\n.RE\n")
  elseif(line MATCHES "^      (.*)$")
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND page "${text}\n")
  elseif(line MATCHES "^  ([a-z-]+) ?(.*)$")
    set(name "${CMAKE_MATCH_1}")
    roff_escape("${CMAKE_MATCH_2}" args)
    string(APPEND page ".TP\n\\fB${name}\\fR ${args}\n")
  endif()
endforeach()
string(APPEND page ".SH ENVIRONMENT\n.TP\n.B XDG_DATA_HOME\n"
  "Backups of replaced saves go to \\fI$XDG_DATA_HOME/kesr/backups\\fR "
  "(\\fI~/.local/share/kesr/backups\\fR when it is not set).\n")
string(APPEND page ".SH FILES\n.TP\n.I Kesr.lng\n"
  "The language file beside the program: its default language words the messages and numbers.\n"
  ".TP\n.I Kesr_DescGer.lng Kesr_DescEng.lng\n"
  "The description files beside the program, German and English; a language of \\fIKesr.lng\\fR names its own.\n")
string(APPEND page ".SH EXIT STATUS\n0 on success, 1 when input is refused (nothing is written), 2 on a usage error.\n")
file(WRITE "${OUTPUT}" "${page}")
