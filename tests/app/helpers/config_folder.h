// A config folder of the test's own, as the program finds its data in it.
#pragma once

#include <QString>

namespace mvtest {

// Points XDG_CONFIG_HOME at the folder (and XDG_DATA_HOME at its "share" folder) and puts copies of
// the shipped encodings and schemes in its program folder, over any copies already there; with the
// dictionary, also a link to the built one (it is large). False when a file could not be put there.
bool UseConfigFolder(const QString& folder, bool withDictionary = false);

} // namespace mvtest
