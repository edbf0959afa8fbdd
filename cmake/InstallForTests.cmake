# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into PREFIX, anew, and makes it read-only, as an install
# into /usr is for a user.
if(EXISTS "${PREFIX}")
    execute_process(COMMAND chmod -R u+w "${PREFIX}")
    file(REMOVE_RECURSE "${PREFIX}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND chmod -R a-w "${PREFIX}" COMMAND_ERROR_IS_FATAL ANY)
