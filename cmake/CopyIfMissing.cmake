# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies SOURCE to DESTINATION unless DESTINATION exists.
if(NOT EXISTS "${DESTINATION}" AND EXISTS "${SOURCE}")
    file(COPY_FILE "${SOURCE}" "${DESTINATION}")
endif()
