#include "AppFonts.h"

#include "Library/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef KESTRUNE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace AppFonts {

namespace {
const QString resourceFolder = QStringLiteral(":/fonts");

// Where no folder can serve them, the faces are registered from the resources, which means
// reading and indexing each face at every start: the sign-in screen's (PT Sans at its regular
// and medium weights, both the regular face, and the icons) before the first frame, the rest
// after it.
const QStringList firstScreenFaces { QStringLiteral("PTSans-Regular.ttf"),
    QStringLiteral("MaterialIcons-Regular.ttf") };
const QStringList laterFaces { QStringLiteral("PTSans-Bold*.ttf"), QStringLiteral("PTSans-Italic.ttf"),
    QStringLiteral("Lato-*.ttf"), QStringLiteral("Poppins-*.ttf") };

QString &folderState()
{
    static QString folder;
    return folder;
}

QStringList bundledFaces()
{
    return QDir(resourceFolder).entryList({ QStringLiteral("*.ttf") }, QDir::Files);
}

void registerFromResources(const QStringList &patterns)
{
    const QDir fonts(resourceFolder);
    for (const QString &name : fonts.entryList(patterns, QDir::Files)) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0)
            Console::line(QStringLiteral("Font could not be loaded: ") + name);
    }
}

#ifdef KESTRUNE_FONTCONFIG
// Our rules over the system's font configuration. Rejected: the system's copies of the
// typefaces we bundle, so that text looks the same whether or not the machine has those
// packages (the system's copy was picked over ours where it had them), and web-font files,
// which only browsers need (the Material icons package installs a WOFF2 copy that was picked
// and decompressed at every start). With a folder of bundled faces: that folder is read like
// an installed font folder, so fontconfig keeps its index in its own cache and a start reads
// that index rather than every face, and each of its faces is accepted by its file name
// despite the family rule.
QByteArray fontRules(const QString &folder, const QStringList &faces)
{
    QString rules = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                   "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                   "<fontconfig>\n");
    if (!folder.isEmpty())
        rules += QStringLiteral("  <dir>%1</dir>\n").arg(folder.toHtmlEscaped());
    rules += QStringLiteral("  <selectfont>\n");
    if (!folder.isEmpty()) {
        rules += QStringLiteral("    <acceptfont>\n");
        for (const QString &face : faces)
            rules += QStringLiteral(
                "      <pattern><patelt name=\"file\"><string>%1</string></patelt></pattern>\n")
                         .arg(QDir(folder).filePath(face).toHtmlEscaped());
        rules += QStringLiteral("    </acceptfont>\n");
    }
    rules += QStringLiteral(R"(    <rejectfont>
      <glob>*.woff</glob>
      <glob>*.woff2</glob>
      <pattern><patelt name="family"><string>PT Sans</string></patelt></pattern>
      <pattern><patelt name="family"><string>Lato</string></patelt></pattern>
      <pattern><patelt name="family"><string>Poppins</string></patelt></pattern>
      <pattern><patelt name="family"><string>Material Icons</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
)");
    return rules.toUtf8();
}

// Installs the rules; must run before Qt first asks fontconfig for anything (the first font
// registered or drawn). False when they could not be read.
bool configure(const QString &folder, const QStringList &faces)
{
    FcConfig *config = FcInitLoadConfig(); // the user's and the system's configuration files
    if (!config)
        return false;
    const QByteArray rules = fontRules(folder, faces);
    const bool read = FcConfigParseAndLoadFromMemory(
        config, reinterpret_cast<const FcChar8 *>(rules.constData()), FcTrue);
    if (read)
        FcConfigSetCurrent(config); // takes its own reference and builds the font list
    else
        Console::line(
            QStringLiteral("Font rules could not be read; the system's fonts are used as they are"));
    FcConfigDestroy(config);
    return read;
}

// The bundled faces in the app's cache folder, or an empty text when that folder can't
// hold them.
QString prepareFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return QString();
    const QString folder = QDir(cache).filePath(QStringLiteral("fonts"));
    if (writeBundledFaces(folder))
        return folder;
    Console::line(QStringLiteral("Fonts: %1 could not be written; the bundled faces are read from the app "
                                 "at every start")
                      .arg(folder));
    return QString();
}
#endif
} // namespace

bool writeBundledFaces(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &face : bundledFaces()) {
        const QFileInfo bundled(QDir(resourceFolder).filePath(face));
        const QFileInfo copy(QDir(folder).filePath(face));
        const QDateTime stamp = bundled.lastModified();
        if (copy.isFile() && copy.size() == bundled.size() && copy.lastModified() == stamp)
            continue;
        QFile source(bundled.filePath());
        QSaveFile target(copy.filePath());
        if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)
            || target.write(source.readAll()) != bundled.size() || !target.commit())
            return false;
        // The resource's time stamp marks the copy as up to date for the next start.
        QFile written(copy.filePath());
        if (!written.open(QIODevice::ReadWrite)
            || !written.setFileTime(stamp, QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

void prepareForFirstScreen()
{
#ifdef KESTRUNE_FONTCONFIG
    const QString folder = prepareFolder();
    if (configure(folder, bundledFaces()))
        folderState() = folder;
#endif
    if (folderState().isEmpty())
        registerFromResources(firstScreenFaces);
    QFont font(QStringLiteral("PT Sans"));
    font.setPointSize(11);
    QGuiApplication::setFont(font);
}

void registerTheRest()
{
    if (folderState().isEmpty())
        registerFromResources(laterFaces);
}

QString folderInUse()
{
    return folderState();
}

} // namespace AppFonts
