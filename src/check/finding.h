#pragma once

#include <QString>

// One problem the checker found in a book folder: how bad it is, a stable English code for build
// pipelines, where it lies (file, group, array entry, key; empty where it does not apply) and what it
// means for the teacher, in Turkish.
struct Finding
{
    enum Severity { Error, Warning };

    Severity severity = Error;
    QString code;
    QString file;
    QString group;
    QString entry;
    QString key;
    QString message;
};
