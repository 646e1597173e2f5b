#pragma once

#include <QString>
#include <QStringList>

class IniReader;

// Reads settings files ahead on worker threads while the GUI thread builds what will use them: the
// views' annotation files during the splash. A file is read ahead once and taken once; a file that
// changed since it was read ahead, or was never read ahead, is read when taken. GUI thread only.
namespace IniPrefetch {

// Starts reading and parsing each file on a worker; a file already being read ahead starts again.
void start(const QStringList &paths);
// The parsed file, waiting for its worker when it is still being read.
IniReader take(const QString &path);

} // namespace IniPrefetch
