// The records of the page archive format (see README.md beside this file).
#pragma once

#include "platform/reporting/page/PageModel.h"
#include "platform/reporting/page/RunInfo.h"

#include <QDataStream>

#include <utility>
#include <vector>

namespace korva::archive {

inline constexpr char magic[8] = {'K', 'O', 'R', 'V', 'A', 'P', 'G', 'S'};
inline constexpr quint16 formatVersion = 4;
/// The first version with a page index (and the index's offset in its end record).
inline constexpr quint16 indexedVersion = 4;
/// Bytes of the header: magic and version.
inline constexpr qint64 headerSize = sizeof(magic) + sizeof(quint16);
/// Bytes of a record's type and length.
inline constexpr qint64 recordHeaderSize = 5;
/// Bytes of the end record of an indexed archive: header, page count, index offset.
inline constexpr qint64 indexedEndSize = recordHeaderSize + 4 + 8;

enum class Record : quint8 {
    Run = 1,
    Font = 2,
    Image = 3,
    Stamp = 4,
    Page = 5,
    End = 6,
    Writer = 7,
    Index = 8,
};

/// Where each page record starts, with the number of definition records (font, image, stamp)
/// before it; and where each definition record starts.
struct PageIndex {
    std::vector<std::pair<qint64, quint32>> pages;
    std::vector<qint64> definitions;
};

/// Every stream of the format uses these settings, whatever the Qt default.
void prepare(QDataStream& stream);

void writeRun(QDataStream& out, const RunInfo& info);
RunInfo readRun(QDataStream& in);
void writeFont(QDataStream& out, const FontDescription& font);
FontDescription readFont(QDataStream& in);
void writeStamp(QDataStream& out, const Stamp& stamp);
/// Reads a stamp of a file of format `version` (version 1 kept clipped texts to their boxes).
Stamp readStamp(QDataStream& in, quint16 version);
void writePage(QDataStream& out, const Page& page);
void writeIndex(QDataStream& out, const PageIndex& index);
/// Reads a page of a file of format `version` whose stamps are in `stamps` (pages before version
/// 3 have no outline).
Page readPage(QDataStream& in, std::shared_ptr<const StampTable> stamps, quint16 version);

} // namespace korva::archive
