// Reading libpq URIs with libpq's own parser, so that what we show is what libpq connects to.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace korva::postgresql {

/// The options libpq reads in `uri` (keyword and value, only those the URI sets). Throws
/// DatabaseError saying what is malformed, in libpq's words but without any text of the URI,
/// which may hold the password.
std::vector<std::pair<QByteArray, QByteArray>> uriOptions(QByteArrayView uri);

/// The URI rebuilt from the options libpq reads in it, without the password: fit to be shown
/// and stored. A password spelled with "#", "?", "@" or "%" goes with the rest of it. A URI
/// that libpq cannot read becomes its scheme alone.
QString uriWithoutPassword(QStringView uri);

} // namespace korva::postgresql
