// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the about window's links say and open: the pages of the program's web
// site, or, in a build without one, where the same things are on this machine.
struct AboutLink {
    QString intro;      // the caption above the link
    QString caption;    // the address or folder shown
    QString spokenName; // what a screen reader calls the link
    QString target;     // what a click opens
    bool local = false; // a file or folder of this machine, not a web address
};

struct AboutLinks {
    AboutLink title; // its caption is the program's name; intro is the hint
    AboutLink package;
    AboutLink database;
    AboutLink backgrounds;
};

// The places of this machine a build without a web site points at.
struct LocalPlaces {
    QString documentation; // the folder holding README.md
    QString databaseFolder; // where a teacher puts an edited works database
    QString pictureFolder;  // where the picture dialog opens
};

// The links for the given web site, or for the local places when it is empty.
AboutLinks AboutLinksFor(const QString& webSite, const LocalPlaces& places);

// The places of this run, and the links of this build.
LocalPlaces PlacesOnThisMachine();
AboutLinks AboutLinksOfThisBuild();
