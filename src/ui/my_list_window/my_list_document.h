// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exam_list/list_rules.h"
#include "exam_list/list_store.h"
#include "exam_list/school_list.h"
#include "printing/page_layout.h"

#include <QDate>

// The list she hands in, on paper: her name, class and school year, her
// works with their authors, period group and genre, the rule check, the
// date and a line for her signature.
printing::Printout MyListPrintout(const verzant::exam_list::SchoolList& school,
                                  const verzant::exam_list::StoredList& list,
                                  const verzant::exam_list::ListCheck& check,
                                  const verzant::exam_list::ListRules& rules, const QString& student,
                                  const QDate& today);

// "seznam-novakova-2027-01-03.pdf"
QString MyListPdfName(const QString& student, const QDate& today);

// The texts of a work's cells, as the window and the form show them.
QString AuthorsText(const verzant::exam_list::SchoolWork& work);
QString GroupText(const verzant::exam_list::SchoolWork& work);
QString GenreText(const verzant::exam_list::SchoolWork& work);
