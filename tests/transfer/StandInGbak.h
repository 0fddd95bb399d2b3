#pragma once
// A stand-in for gbak: a shell script with the given body, written as "gbak" in folder,
// for the tests that check what the program hands the tool and how it takes its answer.

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

inline QString writeStandInGbak(const QString &folder, const QString &body)
{
    const QString path = QDir(folder).filePath(QStringLiteral("gbak"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
