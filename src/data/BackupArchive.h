#pragma once

// The backup file (".trz"): one file holding a database backup and the files
// that belong with it, behind a header that says what the backup holds.
//
//   16 bytes  magic "TRELVO-ZALOHA" CR LF 0x1A
//   quint16   format version (big-endian)
//   then, in QDataStream form (Qt 6.0):
//   header    QByteArray holding QMap<QString, QString> (kind, company name,
//             date, counts, ...), then QByteArray SHA-256 of it
//   entries   per file: quint8 1, QString name, qint64 size, the bytes,
//             QByteArray SHA-256 of the bytes
//   end       quint8 0, quint32 number of entries
//
// A file is accepted only when every part is there and every checksum agrees,
// so a truncated or damaged backup is refused before anything is restored.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class QIODevice;

using BackupHeader = QMap<QString, QString>;

// A file to put into the archive: its name inside and where it is read from.
struct ArchiveSource
{
    QString name;
    QString path;
};

// How far the work has got, 0 to 1.
using ArchiveProgress = std::function<void(double done)>;

class BackupArchive
{
public:
    static constexpr quint16 FormatVersion = 1;
    static const QByteArray Magic;

    // Writes the archive to `out`. Throws TrelvoError naming `displayName`
    // when a source cannot be read or the device refuses a write (a full disk).
    static void write(QIODevice &out, const QString &displayName, const BackupHeader &header,
                      const QList<ArchiveSource> &files, const ArchiveProgress &progress = {});
    // Writes the archive to the file `path` as a whole or not at all: the
    // file appears only once everything is written, and a failed write
    // (no write access, a full disk) leaves no partial file behind.
    static void writeFile(const QString &path, const BackupHeader &header, const QList<ArchiveSource> &files,
                          const ArchiveProgress &progress = {});

    // Reads and checks the archive at `path`. Throws TrelvoError when it is
    // not a backup, is truncated or damaged, or has a newer format.
    static BackupArchive read(const QString &path, const ArchiveProgress &progress = {});

    QString path() const { return m_path; }
    qint64 fileSize() const { return m_fileSize; }
    const BackupHeader &header() const { return m_header; }
    QStringList entryNames() const;
    bool contains(const QString &name) const;
    // The bytes of a (small) entry.
    QByteArray bytes(const QString &name) const;
    // Copies an entry into a new file at `target`. Throws TrelvoError.
    void extract(const QString &name, const QString &target, const ArchiveProgress &progress = {}) const;

private:
    struct Entry
    {
        QString name;
        qint64 offset = 0;
        qint64 size = 0;
    };
    const Entry &entry(const QString &name) const;

    QString m_path;
    qint64 m_fileSize = 0;
    BackupHeader m_header;
    QList<Entry> m_entries;
};
