/*
 * Leaves finding the entries that are present to the reader's arrayEntries().
 */
#include "base/settingsarray.h"

namespace SettingsArray {

QList<int> beginRead(IniReader &settings, const QString &name)
{
    return settings.arrayEntries(name);
}

} // namespace SettingsArray
