# The package installer's answers as a user who cannot install: what is
# missing and the one command for root, the command handed to sudo, and
# nothing to do when all is there. Runs the real script as an unprivileged
# user (nobody, when the tests run as root).
add_test(NAME install_deps_unprivileged
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/install_deps_test.sh ${CMAKE_SOURCE_DIR}/scripts/install-deps.sh)
set_tests_properties(install_deps_unprivileged PROPERTIES LABELS system TIMEOUT 60 SKIP_RETURN_CODE 77)
