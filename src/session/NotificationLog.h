// The daily text log that the session module offers to its users.
#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"

#include <QString>

#include <functional>

namespace korva {

/// Appends lines to "<host folder>/LogPDV/<prefix>yymmdd.txt", one file per prefix and day,
/// in the Windows-1252 code page with CR LF line ends.
class NotificationLog {
public:
    using Clock = std::function<DateTime()>;

    /// hostFolder: the folder of the program that loaded the module (empty: the application's
    /// folder, which needs the application object). clock: empty for korva::now.
    explicit NotificationLog(QString hostFolder = {}, Clock clock = {});

    /// Writes message: alone when it contains "INICIO"; else alone and followed by a blank
    /// line when it contains "FIM"; else after a "dd/mm/yyyy hh:mm:ss - " time stamp (case
    /// sensitive tests). An empty prefix selects "Notificacoes_". A log folder that cannot be
    /// created makes the call do nothing; a file that cannot be opened or written throws
    /// IoError, and an existing file is never emptied.
    void save(const QString& message, const QString& prefix,
              const FormatSettings& settings = moduleFormatSettings()) const;

    /// The file that save writes to at `when`.
    QString filePath(const QString& prefix, DateTime when,
                     const FormatSettings& settings = moduleFormatSettings()) const;

private:
    QString folder() const;

    QString m_hostFolder;
    Clock m_clock;
};

} // namespace korva
