/*
 * Turns one JSON element into an ElementDesign. The kind is read first because it decides which
 * other keys are allowed and read; settings shared by the text kinds follow after the switch.
 * Named styles, the default font and the reading of child reports come from the ElementContext.
 * Problems are reported through the reader of the value at fault, so that the message can point to
 * it.
 */
#include "ElementReader.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// Zero width or height is accepted, as a line needs, and left and top may be negative.
QRectF readBox(const JsonReader& element) {
    const JsonReader box = element[u"box"_s];
    const auto items = box.items();
    if (items.size() != 4)
        box.fail(u"a box is [left, top, width, height] in mm"_s);
    double values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!items[i].value().isDouble())
            items[i].fail(u"expected a number"_s);
        values[i] = items[i].value().toDouble();
    }
    if (values[2] < 0 || values[3] < 0)
        box.fail(u"width and height cannot be negative"_s);
    return QRectF(values[0], values[1], values[2], values[3]);
}

// The font is built in layers: the report's default, replaced whole by a named style, then changed
// key by key by "font". A 12 pt bold style with {"size": 9} gives 9 pt bold.
TextDesign readText(const JsonReader& element, const ElementContext& context) {
    TextDesign text;
    text.font = context.defaultFont;
    if (element.has(u"style"_s)) {
        const QString style = element.string(u"style"_s);
        const auto found = context.styles.constFind(style);
        // fail has to leave by an exception, as the line after it dereferences found.
        if (found == context.styles.constEnd())
            element[u"style"_s].fail(u"no style named \"%1\""_s.arg(style));
        text.font = *found;
    }
    if (element.has(u"font"_s))
        text.font = readFont(element[u"font"_s], text.font);
    // The position in the list is cast straight to the enum, so the words must keep the order of
    // TextAlign. The other choices in these functions depend on their enums in the same way.
    text.align = static_cast<TextAlign>(element.choice(u"align"_s, {"left", "right", "centre"}, 0));
    text.fit = element.boolean(u"fit"_s, false);
    text.displayFormat = element.string(u"format"_s);
    // System variables do not list this key among those allowed, so they take the default of
    // false.
    text.blankWhenZero = element.boolean(u"blankWhenZero"_s, false);
    return text;
}

ImageDesign readImage(const JsonReader& element) {
    ImageDesign image;
    image.centre = element.boolean(u"centre"_s, true);
    image.keepAspect = element.boolean(u"keepAspect"_s, true);
    image.stretch = element.boolean(u"stretch"_s, true);
    const QString file = element.string(u"file"_s);
    // Without a file the picture stays null and only the placement settings are filled in.
    if (!file.isEmpty()) {
        // A relative name starts from the folder of the file the element was read from, not the
        // working directory; an absolute one is used unchanged.
        const QString path = QFileInfo(element.file()).absoluteDir().filePath(file);
        QImageReader reader(path);
        image.picture = reader.read();
        if (image.picture.isNull())
            element[u"file"_s].fail(
                u"cannot read image \"%1\": %2"_s.arg(path, reader.errorString()));
    }
    return image;
}

} // namespace

// The base is a copy, and a key that is absent keeps the base's value.
FontDescription readFont(const JsonReader& reader, FontDescription base) {
    reader.allowOnly({"family", "size", "bold", "italic", "color"});
    base.family = reader.string(u"family"_s, base.family);
    base.pointSize = reader.number(u"size"_s, base.pointSize);
    // Checked after the merge, so a base without a positive size is refused too unless "size"
    // replaces it.
    if (base.pointSize <= 0)
        reader[u"size"_s].fail(u"a font size is a positive number of points"_s);
    base.bold = reader.boolean(u"bold"_s, base.bold);
    base.italic = reader.boolean(u"italic"_s, base.italic);
    base.color = reader.colour(u"color"_s, base.color).value_or(base.color);
    return base;
}

ElementDesign readElement(const JsonReader& reader, const ElementContext& context) {
    reader.requireObject();
    ElementDesign element;
    // The default of -1 is no real kind; the check below stops a missing "kind" before the switch
    // can use it. "total" and "variable" are handled alike.
    element.kind = static_cast<ElementKind>(reader.choice(
        u"kind"_s,
        {"label", "dataText", "total", "systemVariable", "image", "shape", "line", "subReport"},
        -1));
    if (!reader.has(u"kind"_s))
        reader.fail(u"\"kind\" is missing"_s);
    element.name = reader.string(u"name"_s);
    element.box = readBox(reader);
    element.visible = reader.boolean(u"visible"_s, true);

    // Each case lists every key its kind may carry, including those readText reads later. A new
    // key must be added to these lists as well as read.
    switch (element.kind) {
    case ElementKind::Label:
        reader.allowOnly({"kind", "name", "box", "visible", "style", "font", "align", "fit",
                          "format", "blankWhenZero", "caption"});
        element.caption = reader.string(u"caption"_s);
        break;
    case ElementKind::DataText:
        reader.allowOnly({"kind", "name", "box", "visible", "style", "font", "align", "fit",
                          "format", "blankWhenZero", "column"});
        element.column = reader.requiredString(u"column"_s);
        break;
    case ElementKind::Total:
        reader.allowOnly({"kind", "name", "box", "visible", "style", "font", "align", "fit",
                          "format", "blankWhenZero", "total", "column", "resetGroup"});
        element.totalKind = static_cast<TotalKind>(reader.choice(u"total"_s, {"count", "sum"}, -1));
        if (!reader.has(u"total"_s))
            reader.fail(u"\"total\" is missing (count or sum)"_s);
        element.column = reader.requiredString(u"column"_s);
        element.resetGroup = reader.string(u"resetGroup"_s);
        break;
    case ElementKind::SystemVariable:
        reader.allowOnly({"kind", "name", "box", "visible", "style", "font", "align", "fit",
                          "format", "variable"});
        element.variable = static_cast<SystemVariableKind>(reader.choice(
            u"variable"_s, {"dateTime", "date", "time", "pageNumber", "pageNumberCaption"}, -1));
        if (!reader.has(u"variable"_s))
            reader.fail(u"\"variable\" is missing"_s);
        break;
    case ElementKind::Image:
        reader.allowOnly(
            {"kind", "name", "box", "visible", "centre", "keepAspect", "stretch", "file"});
        element.image = readImage(reader);
        break;
    case ElementKind::Shape:
        reader.allowOnly({"kind", "name", "box", "visible", "fill", "border", "borderWidth"});
        element.shape.fill = reader.colour(u"fill"_s, element.shape.fill);
        element.shape.border = reader.colour(u"border"_s, element.shape.border);
        element.shape.borderWidthPt = reader.number(u"borderWidth"_s, element.shape.borderWidthPt);
        break;
    case ElementKind::Line:
        reader.allowOnly({"kind", "name", "box", "visible", "edge", "weight", "color"});
        element.line.edge = static_cast<LineEdge>(reader.choice(u"edge"_s, {"top", "left"}, 0));
        element.line.weightPt = reader.number(u"weight"_s, element.line.weightPt);
        // A line needs some colour to be drawn with, so black stands in when none results; a
        // shape's fill and border may stay without one.
        element.line.color = reader.colour(u"color"_s, element.line.color).value_or(Qt::black);
        break;
    case ElementKind::SubReport:
        reader.allowOnly({"kind", "name", "box", "visible", "report", "keepTogether"});
        if (!reader.has(u"report"_s))
            reader.fail(u"\"report\" is missing"_s);
        // This descends into a whole child report, so the context must carry a readChild function;
        // calling an empty one throws.
        element.subReport = context.readChild(reader[u"report"_s]);
        element.keepTogether = reader.boolean(u"keepTogether"_s, true);
        break;
    }
    if (element.isText())
        element.text = readText(reader, context);
    return element;
}

} // namespace korva
