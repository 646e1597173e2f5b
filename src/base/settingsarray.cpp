#include "base/settingsarray.h"

#include <algorithm>

namespace SettingsArray {

QList<int> beginRead(QSettings &settings, const QString &name)
{
    const int size = settings.beginReadArray(name);
    QList<int> present;
    if (size <= 0) {
        return present;
    }
    // The entries lie in the groups "1" to "size" of the array; only those that exist are visited.
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        bool ok = false;
        const int number = group.toInt(&ok);
        // Only the settings class's own spelling: setArrayIndex(0) reads "1", never "01".
        if (ok && number >= 1 && number <= size && group == QString::number(number)) {
            present.append(number - 1);
        }
    }
    std::sort(present.begin(), present.end());
    return present;
}

} // namespace SettingsArray
