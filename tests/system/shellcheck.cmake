# The shell scripts of the tests, the helpers and the benchmarks pass
# shellcheck (with the settings in .shellcheckrc: it follows what they source).
find_program(SHELLCHECK shellcheck)
if(SHELLCHECK)
  add_test(NAME scripts_pass_shellcheck
           COMMAND bash -c "\"$0\" tests/system/*.sh scripts/*.sh bench/*.sh" ${SHELLCHECK}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
else()
  add_test(NAME scripts_pass_shellcheck
           COMMAND bash -c "echo 'shellcheck is not installed: scripts/install-deps.sh installs it' >&2; exit 1")
endif()
set_tests_properties(scripts_pass_shellcheck PROPERTIES LABELS system TIMEOUT 120)
