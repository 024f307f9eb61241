#include "BackupArchive.h"

#include "DataFiles.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <sodium.h>
#include <zstd.h>

const QByteArray BackupArchive::Magic = QByteArrayLiteral("TRELVO-ZALOHA\r\n\x1a");

namespace {

constexpr auto StreamVersion = QDataStream::Qt_6_0;
constexpr quint8 EntryMark = 1;
constexpr quint8 EndMark = 0;
constexpr quint8 Compressed = 0;
constexpr quint8 CompressedEncrypted = 1;
// Pieces of an entry's bytes inside the contents, and the compressed bytes of
// one frame.
constexpr qint64 PieceSize = 1 << 20;
constexpr qint64 FrameSize = 1 << 20;
// A frame length beyond this is damage, not a frame.
constexpr quint32 LargestFrame = 16 << 20;
// The top bit of a frame's length marks the last frame.
constexpr quint32 LastFrame = 0x80000000u;
// Entries up to this size are kept in memory when the archive is checked.
constexpr qint64 SmallEntry = 4 << 20;
constexpr int CompressionLevel = 3;
constexpr int SaltBytes = crypto_pwhash_SALTBYTES;
constexpr int StreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr int KeyBytes = crypto_secretstream_xchacha20poly1305_KEYBYTES;
constexpr int SumBytes = 32;
const QByteArray KeyCheckText = QByteArrayLiteral("Trelvo: kontrola klice zalohy");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void ensureSodium()
{
    if (sodium_init() < 0)
        throw TrelvoError(QStringLiteral("Knihovnu pro šifrování záloh (libsodium) nelze spustit."));
}

[[noreturn]] void writeFailed(const QString &displayName, const QString &reason)
{
    throw TrelvoError(QStringLiteral("Zálohu \"%1\" nelze zapsat. Zkontrolujte, zda je na disku dost místa a zda "
                                     "máte do složky právo zápisu.\n\n%2")
                          .arg(shown(displayName), reason));
}

[[noreturn]] void notBackup(const QString &path)
{
    throw TrelvoError(QStringLiteral("Soubor \"%1\" není záloha vytvořená tímto programem.").arg(shown(path)));
}

QString truncatedText(const QString &path)
{
    return QStringLiteral("Záloha \"%1\" je neúplná: soubor je zkrácený (například nedokončené kopírování). Nelze "
                          "ji obnovit; použijte jinou zálohu.")
        .arg(shown(path));
}

QString damagedText(const QString &path, const QString &what)
{
    return QStringLiteral("Záloha \"%1\" je poškozená (%2 nesouhlasí s kontrolním součtem). Nelze ji obnovit; "
                          "použijte jinou zálohu.")
        .arg(shown(path), what);
}

[[noreturn]] void truncated(const QString &path)
{
    throw TrelvoError(truncatedText(path));
}

[[noreturn]] void damaged(const QString &path, const QString &what)
{
    throw TrelvoError(damagedText(path, what));
}

QByteArray blake2b(const QByteArray &bytes, const QByteArray &key = QByteArray())
{
    QByteArray sum(SumBytes, 0);
    crypto_generichash(reinterpret_cast<unsigned char *>(sum.data()), SumBytes,
                       reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                       reinterpret_cast<const unsigned char *>(key.constData()), key.size());
    return sum;
}

// The key of an encrypted backup. The password is taken as the user typed it,
// in one Unicode form, so that the same letters give the same key on every
// system and keyboard.
QByteArray deriveKey(const QString &password, const QByteArray &salt, quint32 passes, quint32 memoryKiB)
{
    ensureSodium();
    QByteArray text = password.normalized(QString::NormalizationForm_C).toUtf8();
    QByteArray key(KeyBytes, 0);
    const int result = crypto_pwhash(reinterpret_cast<unsigned char *>(key.data()), KeyBytes, text.constData(),
                                     text.size(), reinterpret_cast<const unsigned char *>(salt.constData()), passes,
                                     size_t(memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(text.data(), text.size());
    if (result != 0)
        throw TrelvoError(QStringLiteral("Na výpočet klíče zálohy z hesla nemá počítač dost volné paměti (potřeba je "
                                         "%1 MB). Zavřete jiné programy a zkuste to znovu.")
                              .arg(memoryKiB / 1024));
    return key;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

// ------------------------------------------------------------------ checksums

// The checksum of an entry's bytes: SHA-256 in format 1, BLAKE2b after.
class EntryHash
{
public:
    explicit EntryHash(int version) : m_sha(QCryptographicHash::Sha256), m_blake(version >= 2)
    {
        if (m_blake)
            crypto_generichash_init(&m_state, nullptr, 0, SumBytes);
    }
    void add(const char *data, qint64 size)
    {
        if (m_blake)
            crypto_generichash_update(&m_state, reinterpret_cast<const unsigned char *>(data), quint64(size));
        else
            m_sha.addData(QByteArrayView(data, size));
    }
    QByteArray result()
    {
        if (!m_blake)
            return m_sha.result();
        QByteArray sum(SumBytes, 0);
        crypto_generichash_final(&m_state, reinterpret_cast<unsigned char *>(sum.data()), SumBytes);
        return sum;
    }
    static QByteArray of(int version, const QByteArray &bytes)
    {
        EntryHash hash(version);
        hash.add(bytes.constData(), bytes.size());
        return hash.result();
    }

private:
    QCryptographicHash m_sha;
    bool m_blake;
    crypto_generichash_state m_state{};
};

// ------------------------------------------------------------------ writing

// The contents as they are written: compressed, split into frames and, with a
// key, encrypted frame by frame onto the output device. A failed write is kept
// as `failure` (exceptions do not pass through the Qt stream above).
class BackupArchiveWriter::Payload : public QIODevice
{
public:
    Payload(QIODevice &out, const QByteArray &key, const QByteArray &head) : m_out(out), m_head(head)
    {
        m_context = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(m_context, ZSTD_c_compressionLevel, CompressionLevel);
        if (!key.isEmpty()) {
            m_encrypted = true;
            unsigned char header[StreamHeaderBytes];
            crypto_secretstream_xchacha20poly1305_init_push(&m_state, header,
                                                            reinterpret_cast<const unsigned char *>(key.constData()));
            m_streamHeader = QByteArray(reinterpret_cast<const char *>(header), StreamHeaderBytes);
        }
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~Payload() override
    {
        ZSTD_freeCCtx(m_context);
        sodium_memzero(&m_state, sizeof m_state);
    }
    bool isSequential() const override { return true; }

    QByteArray streamHeader() const { return m_streamHeader; }
    void setHead(const QByteArray &head) { m_head = head; }
    QString failure() const { return m_failure; }

    // Flushes the compressor and writes the last frame.
    bool finishContents()
    {
        if (!m_failure.isEmpty())
            return false;
        ZSTD_inBuffer none{nullptr, 0, 0};
        size_t left;
        do {
            left = compress(none, ZSTD_e_end);
            if (ZSTD_isError(left))
                return false;
        } while (left != 0);
        while (m_pending.size() > FrameSize)
            if (!emitFrame(m_pending.first(FrameSize), false))
                return false;
        return emitFrame(m_pending, true);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_failure.isEmpty())
            return -1;
        ZSTD_inBuffer in{data, size_t(size), 0};
        while (in.pos < in.size) {
            if (ZSTD_isError(compress(in, ZSTD_e_continue)))
                return -1;
            while (m_pending.size() >= FrameSize)
                if (!emitFrame(m_pending.first(FrameSize), false))
                    return -1;
        }
        return size;
    }

private:
    size_t compress(ZSTD_inBuffer &in, ZSTD_EndDirective mode)
    {
        char buffer[1 << 16];
        ZSTD_outBuffer out{buffer, sizeof buffer, 0};
        const size_t result = ZSTD_compressStream2(m_context, &out, &in, mode);
        if (ZSTD_isError(result))
            m_failure = QString::fromLatin1(ZSTD_getErrorName(result));
        else
            m_pending.append(buffer, qsizetype(out.pos));
        return result;
    }

    bool emitFrame(const QByteArray &content, bool last)
    {
        QByteArray frame = content;
        if (m_encrypted) {
            frame.resize(content.size() + crypto_secretstream_xchacha20poly1305_ABYTES);
            // The first frame also authenticates the head, so no byte of it can change unnoticed.
            const bool first = !m_headAuthenticated;
            crypto_secretstream_xchacha20poly1305_push(
                &m_state, reinterpret_cast<unsigned char *>(frame.data()), nullptr,
                reinterpret_cast<const unsigned char *>(content.constData()), quint64(content.size()),
                first ? reinterpret_cast<const unsigned char *>(m_head.constData()) : nullptr,
                first ? quint64(m_head.size()) : 0,
                last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
            m_headAuthenticated = true;
        }
        const quint32 length = quint32(frame.size()) | (last ? LastFrame : 0);
        const bool written = writeAll(bigEndian32(length)) && writeAll(frame);
        m_pending.remove(0, content.size());
        return written;
    }

    bool writeAll(const QByteArray &bytes)
    {
        const char *data = bytes.constData();
        qint64 size = bytes.size();
        while (size > 0) {
            const qint64 written = m_out.write(data, size);
            if (written <= 0) {
                m_failure = m_out.errorString();
                if (m_failure.isEmpty())
                    m_failure = QStringLiteral("zápis se nezdařil");
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    QIODevice &m_out;
    QByteArray m_head;
    ZSTD_CCtx *m_context = nullptr;
    bool m_encrypted = false;
    bool m_headAuthenticated = false;
    crypto_secretstream_xchacha20poly1305_state m_state{};
    QByteArray m_streamHeader;
    QByteArray m_pending;
    QString m_failure;
};

BackupArchiveWriter::BackupArchiveWriter(QIODevice &out, const QString &displayName, const BackupHeader &header,
                                         const QString &password)
    : m_displayName(displayName), m_hash(std::make_unique<EntryHash>(BackupArchive::FormatVersion))
{
    ensureSodium();
    QByteArray head = BackupArchive::Magic;
    head.append(char(BackupArchive::FormatVersion >> 8)).append(char(BackupArchive::FormatVersion & 0xff));
    QByteArray key;
    QByteArray salt;
    if (password.isEmpty()) {
        head.append(char(Compressed));
    } else {
        salt.resize(SaltBytes);
        randombytes_buf(salt.data(), size_t(salt.size()));
        key = deriveKey(password, salt, BackupArchive::KeyPasses, BackupArchive::KeyMemoryKiB);
    }
    m_payload = std::make_unique<Payload>(out, key, QByteArray());
    if (!key.isEmpty()) {
        head.append(char(CompressedEncrypted));
        head += bigEndian32(BackupArchive::KeyPasses) + bigEndian32(BackupArchive::KeyMemoryKiB) + salt;
        head += m_payload->streamHeader() + blake2b(KeyCheckText, key);
    }
    m_key = key;
    sodium_memzero(key.data(), key.size());
    head += blake2b(head);
    m_payload->setHead(head);
    for (const char *data = head.constData(); data < head.constData() + head.size();) {
        const qint64 written = out.write(data, head.constData() + head.size() - data);
        if (written <= 0)
            writeFailed(m_displayName, out.errorString());
        data += written;
    }

    m_stream = std::make_unique<QDataStream>(m_payload.get());
    m_stream->setVersion(StreamVersion);
    m_stream->setByteOrder(QDataStream::BigEndian);
    QByteArray headerBytes;
    {
        QDataStream headerStream(&headerBytes, QIODevice::WriteOnly);
        headerStream.setVersion(StreamVersion);
        headerStream << header;
    }
    *m_stream << headerBytes << EntryHash::of(BackupArchive::FormatVersion, headerBytes);
    check();
}

BackupArchiveWriter::~BackupArchiveWriter()
{
    sodium_memzero(m_key.data(), m_key.size());
}

void BackupArchiveWriter::check()
{
    if (m_stream->status() != QDataStream::Ok || !m_payload->failure().isEmpty())
        writeFailed(m_displayName, m_payload->failure());
}

void BackupArchiveWriter::beginEntry(const QString &name)
{
    *m_stream << EntryMark << name;
    check();
    m_hash = std::make_unique<EntryHash>(BackupArchive::FormatVersion);
    m_inEntry = true;
}

void BackupArchiveWriter::write(const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 piece = qMin(size, PieceSize);
        *m_stream << qint32(piece);
        m_stream->writeRawData(data, int(piece));
        check();
        m_hash->add(data, piece);
        data += piece;
        size -= piece;
    }
}

void BackupArchiveWriter::endEntry()
{
    *m_stream << qint32(0) << m_hash->result();
    check();
    m_inEntry = false;
    ++m_entries;
}

void BackupArchiveWriter::addFile(const ArchiveSource &source, const ArchiveProgress &progress)
{
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly))
        throw TrelvoError(QStringLiteral("Soubor \"%1\" pro zálohu nelze přečíst.\n\n%2")
                              .arg(shown(source.path), file.errorString()));
    const qint64 size = file.size();
    beginEntry(source.name);
    qint64 left = size;
    while (left > 0) {
        const QByteArray piece = file.read(qMin(left, PieceSize));
        if (piece.isEmpty())
            throw TrelvoError(QStringLiteral("Soubor \"%1\" pro zálohu nelze přečíst celý.\n\n%2")
                                  .arg(shown(source.path), file.errorString()));
        write(piece.constData(), piece.size());
        left -= piece.size();
        if (progress && size > 0)
            progress(1.0 - double(left) / double(size));
    }
    endEntry();
}

void BackupArchiveWriter::finish()
{
    *m_stream << EndMark << m_entries;
    check();
    if (!m_payload->finishContents())
        writeFailed(m_displayName, m_payload->failure());
}

// ------------------------------------------------------------------ reading

namespace {

// The contents as they are read: frames from the file, decrypted with a key,
// decompressed. A cut or damaged file is kept as `failure`.
class PayloadSource : public QIODevice
{
public:
    PayloadSource(QFile &file, const QByteArray &key, const QByteArray &streamHeader, const QByteArray &head)
        : m_file(file), m_head(head)
    {
        m_context = ZSTD_createDCtx();
        if (!key.isEmpty()) {
            m_encrypted = true;
            crypto_secretstream_xchacha20poly1305_init_pull(
                &m_state, reinterpret_cast<const unsigned char *>(streamHeader.constData()),
                reinterpret_cast<const unsigned char *>(key.constData()));
        }
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~PayloadSource() override
    {
        ZSTD_freeDCtx(m_context);
        sodium_memzero(&m_state, sizeof m_state);
    }
    bool isSequential() const override { return true; }

    // Empty while nothing is wrong; else the Czech reason.
    const QString &failure() const { return m_failure; }
    // After the contents: the last frame must have come, and nothing after it.
    void checkEnd(const QString &path)
    {
        char extra;
        if (read(&extra, 1) > 0)
            damaged(path, QStringLiteral("konec souboru"));
        if (!m_failure.isEmpty())
            throw TrelvoError(m_failure);
        if (!m_final)
            truncated(path);
    }

protected:
    qint64 writeData(const char *, qint64) override { return -1; }
    // Fills `data` whole unless the contents end first: a reader above takes
    // a short read for the end.
    qint64 readData(char *data, qint64 max) override
    {
        if (!m_failure.isEmpty())
            return -1;
        ZSTD_outBuffer out{data, size_t(max), 0};
        while (out.pos < out.size) {
            ZSTD_inBuffer in{m_frame.constData(), size_t(m_frame.size()), m_used};
            const size_t result = ZSTD_decompressStream(m_context, &out, &in);
            m_used = in.pos;
            if (ZSTD_isError(result)) {
                m_failure = damagedText(m_file.fileName(), QStringLiteral("obsah"));
                return -1;
            }
            if (out.pos == out.size || m_used < size_t(m_frame.size()))
                continue;
            // Output room is left, so the decompressor has given all this
            // frame holds: on to the next one.
            if (!nextFrame())
                break;
        }
        return out.pos > 0 ? qint64(out.pos) : -1;
    }

private:
    bool nextFrame()
    {
        m_frame.clear();
        m_used = 0;
        char lengthBytes[4];
        const qint64 got = m_file.read(lengthBytes, 4);
        if (got == 0)
            return false;  // the end of the file
        if (m_final) {
            m_failure = damagedText(m_file.fileName(), QStringLiteral("konec souboru"));
            return false;
        }
        if (got != 4)
            return fail(truncatedText(m_file.fileName()));
        const quint32 field = qFromBigEndian<quint32>(lengthBytes);
        const bool last = field & LastFrame;
        const quint32 length = field & ~LastFrame;
        if (length > LargestFrame)
            return fail(damagedText(m_file.fileName(), QStringLiteral("obsah")));
        QByteArray frame = m_file.read(length);
        if (frame.size() != qsizetype(length))
            return fail(truncatedText(m_file.fileName()));
        if (!m_encrypted) {
            m_frame = frame;
            m_final = last;
            return true;
        }
        if (frame.size() < crypto_secretstream_xchacha20poly1305_ABYTES)
            return fail(damagedText(m_file.fileName(), QStringLiteral("obsah")));
        m_frame.resize(frame.size() - crypto_secretstream_xchacha20poly1305_ABYTES);
        unsigned char tag = 0;
        const bool first = !m_headAuthenticated;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &m_state, reinterpret_cast<unsigned char *>(m_frame.data()), nullptr, &tag,
                reinterpret_cast<const unsigned char *>(frame.constData()), quint64(frame.size()),
                first ? reinterpret_cast<const unsigned char *>(m_head.constData()) : nullptr,
                first ? quint64(m_head.size()) : 0)
            != 0)
            return fail(damagedText(m_file.fileName(), QStringLiteral("obsah")));
        m_headAuthenticated = true;
        m_final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        if (m_final != last)
            return fail(damagedText(m_file.fileName(), QStringLiteral("obsah")));
        return true;
    }

    bool fail(const QString &reason)
    {
        m_failure = reason;
        m_frame.clear();
        return false;
    }

    QFile &m_file;
    QByteArray m_head;
    ZSTD_DCtx *m_context = nullptr;
    bool m_encrypted = false;
    bool m_headAuthenticated = false;
    bool m_final = false;
    crypto_secretstream_xchacha20poly1305_state m_state{};
    QByteArray m_frame;
    size_t m_used = 0;
    QString m_failure;
};

// What the head of a backup file says.
struct Head
{
    int version = 0;
    bool encrypted = false;
    quint32 passes = 0;
    quint32 memoryKiB = 0;
    QByteArray salt;
    QByteArray streamHeader;
    QByteArray keyCheck;
    QByteArray bytes;  // the whole head as stored
};

// Reads and checks the head; the file is left at the contents.
Head readHead(QFile &file, const QString &path)
{
    Head head;
    head.bytes = file.read(BackupArchive::Magic.size());
    if (head.bytes != BackupArchive::Magic)
        notBackup(path);
    const QByteArray version = file.read(2);
    if (version.size() != 2)
        truncated(path);
    head.bytes += version;
    head.version = qFromBigEndian<quint16>(version.constData());
    if (head.version == 0)
        notBackup(path);
    if (head.version > BackupArchive::FormatVersion)
        throw TrelvoError(QStringLiteral("Záloha \"%1\" má novější formát (verze %2), než jaký zná tato verze "
                                         "programu (verze %3). Obnovte ji v novější verzi programu.")
                              .arg(shown(path))
                              .arg(head.version)
                              .arg(BackupArchive::FormatVersion));
    if (head.version == 1)
        return head;

    const auto take = [&](qint64 size) {
        const QByteArray bytes = file.read(size);
        if (bytes.size() != size)
            truncated(path);
        head.bytes += bytes;
        return bytes;
    };
    const quint8 method = quint8(take(1).at(0));
    if (method != Compressed && method != CompressedEncrypted)
        damaged(path, QStringLiteral("záhlaví"));
    head.encrypted = method == CompressedEncrypted;
    if (head.encrypted) {
        head.passes = qFromBigEndian<quint32>(take(4).constData());
        head.memoryKiB = qFromBigEndian<quint32>(take(4).constData());
        head.salt = take(SaltBytes);
        head.streamHeader = take(StreamHeaderBytes);
        head.keyCheck = take(SumBytes);
    }
    const QByteArray sum = blake2b(head.bytes);
    if (take(SumBytes) != sum)
        damaged(path, QStringLiteral("záhlaví"));
    // The head is whole; costs beyond these are no backup of this program.
    if (head.encrypted
        && (head.passes < 1 || head.passes > 16 || head.memoryKiB < 8 * 1024 || head.memoryKiB > 1024 * 1024))
        damaged(path, QStringLiteral("záhlaví"));
    return head;
}

// The key of the encrypted file: `key` when given, else derived from the
// password. Throws WrongBackupPassword when it does not open the file.
QByteArray keyFor(const Head &head, const QString &password, QByteArray key, const QString &path)
{
    if (key.isEmpty() && password.isEmpty())
        throw WrongBackupPassword(
            QStringLiteral("Záloha \"%1\" je zašifrovaná; bez hesla ji nelze obnovit.").arg(shown(path)));
    if (key.isEmpty())
        key = deriveKey(password, head.salt, head.passes, head.memoryKiB);
    if (sodium_memcmp(blake2b(KeyCheckText, key).constData(), head.keyCheck.constData(), SumBytes) != 0)
        throw WrongBackupPassword(QStringLiteral("Heslo k záloze \"%1\" není správné. Zadejte heslo, které jste "
                                                 "zvolili při zálohování (záleží na velikosti písmen a na diakritice).")
                                      .arg(shown(path)));
    return key;
}

} // namespace

// One pass through an archive file, from its head to its end.
class ArchiveReader
{
public:
    // Opens the file and reads its head and header. An encrypted file needs
    // `key`, or else `password` to derive it (the key is then given back);
    // either is checked against the file.
    ArchiveReader(const QString &path, const QString &password, QByteArray &key) : m_path(path), m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw TrelvoError(
                QStringLiteral("Soubor \"%1\" nelze otevřít.\n\n%2").arg(shown(path), m_file.errorString()));
        m_head = readHead(m_file, path);
        QIODevice *contents = &m_file;
        if (m_head.version >= 2) {
            if (m_head.encrypted)
                key = keyFor(m_head, password, key, path);
            m_source = std::make_unique<PayloadSource>(m_file, m_head.encrypted ? key : QByteArray(),
                                                       m_head.streamHeader, m_head.bytes);
            contents = m_source.get();
        }
        m_stream.setDevice(contents);
        m_stream.setVersion(StreamVersion);
        m_stream.setByteOrder(QDataStream::BigEndian);

        QByteArray headerBytes;
        QByteArray headerHash;
        m_stream >> headerBytes >> headerHash;
        checkStream();
        if (EntryHash::of(m_head.version, headerBytes) != headerHash)
            damaged(path, QStringLiteral("záhlaví"));
        QDataStream headerStream(headerBytes);
        headerStream.setVersion(StreamVersion);
        headerStream >> m_header;
        if (headerStream.status() != QDataStream::Ok)
            damaged(path, QStringLiteral("záhlaví"));
    }

    const Head &head() const { return m_head; }
    const BackupHeader &header() const { return m_header; }
    qint64 fileSize() const { return m_file.size(); }
    double progress() const { return m_file.size() > 0 ? double(m_file.pos()) / double(m_file.size()) : 1.0; }

    // Moves to the next entry and gives its name; false after the last one,
    // once the end of the file has been checked.
    bool nextEntry(QString &name)
    {
        quint8 mark = EndMark;
        m_stream >> mark;
        checkStream();
        if (mark == EndMark) {
            quint32 count = 0;
            m_stream >> count;
            checkStream();
            if (count != m_entries)
                damaged(m_path, QStringLiteral("počet souborů"));
            if (m_source)
                m_source->checkEnd(m_path);
            return false;
        }
        if (mark != EntryMark)
            damaged(m_path, QStringLiteral("obsah"));
        m_stream >> name;
        checkStream();
        m_entryName = name;
        m_hash = std::make_unique<EntryHash>(m_head.version);
        m_pieceLeft = 0;
        m_entryDone = false;
        if (m_head.version == 1) {
            qint64 size = 0;
            m_stream >> size;
            checkStream();
            if (size < 0 || m_file.pos() + size > m_file.size())
                truncated(m_path);
            m_pieceLeft = size;
        }
        ++m_entries;
        return true;
    }

    // Reads the current entry's bytes; 0 at its end, once its checksum agreed.
    qint64 read(char *data, qint64 max)
    {
        if (m_entryDone)
            return 0;
        while (m_pieceLeft == 0) {
            if (m_head.version == 1) {
                finishEntry();
                return 0;
            }
            qint32 piece = 0;
            m_stream >> piece;
            checkStream();
            if (piece < 0 || piece > PieceSize)
                damaged(m_path, QStringLiteral("soubor %1").arg(m_entryName));
            if (piece == 0) {
                finishEntry();
                return 0;
            }
            m_pieceLeft = piece;
        }
        const int wanted = int(qMin(max, m_pieceLeft));
        const int got = m_stream.readRawData(data, wanted);
        if (got != wanted)
            checkStream(true);
        m_hash->add(data, got);
        m_pieceLeft -= got;
        return got;
    }

    // Reads the rest of the current entry, keeping at most `keep` bytes.
    QByteArray skipEntry(qint64 keep, const ArchiveProgress &progress)
    {
        QByteArray kept;
        QByteArray buffer(int(PieceSize), Qt::Uninitialized);
        for (;;) {
            const qint64 got = read(buffer.data(), buffer.size());
            if (got == 0)
                break;
            if (kept.size() + got <= keep)
                kept.append(buffer.constData(), got);
            else
                keep = -1;
            if (progress)
                progress(this->progress());
        }
        return keep < 0 ? QByteArray() : kept;
    }

private:
    void finishEntry()
    {
        QByteArray stored;
        m_stream >> stored;
        checkStream();
        if (stored != m_hash->result())
            damaged(m_path, QStringLiteral("soubor %1").arg(m_entryName));
        m_entryDone = true;
    }

    // A read that came short: damage the contents' source noticed, else a cut file.
    void checkStream(bool failed = false)
    {
        if (!failed && m_stream.status() == QDataStream::Ok)
            return;
        if (m_source && !m_source->failure().isEmpty())
            throw TrelvoError(m_source->failure());
        truncated(m_path);
    }

    QString m_path;
    QFile m_file;
    Head m_head;
    std::unique_ptr<PayloadSource> m_source;
    QDataStream m_stream;
    BackupHeader m_header;
    quint32 m_entries = 0;
    QString m_entryName;
    std::unique_ptr<EntryHash> m_hash;
    qint64 m_pieceLeft = 0;
    bool m_entryDone = false;
};

ArchiveEntryStream::ArchiveEntryStream(std::unique_ptr<ArchiveReader> reader) : m_reader(std::move(reader)) {}

ArchiveEntryStream::~ArchiveEntryStream() = default;

qint64 ArchiveEntryStream::read(char *data, qint64 max)
{
    return m_reader->read(data, max);
}

double ArchiveEntryStream::progress() const
{
    return m_reader->progress();
}

// ------------------------------------------------------------------ archive

BackupArchive::BackupArchive() = default;
BackupArchive::~BackupArchive()
{
    sodium_memzero(m_key.data(), m_key.size());
}
BackupArchive::BackupArchive(BackupArchive &&) noexcept = default;
BackupArchive &BackupArchive::operator=(BackupArchive &&) noexcept = default;

BackupArchive BackupArchive::writeFile(const QString &path, const BackupHeader &header, const QString &password,
                                      const std::function<void(BackupArchiveWriter &)> &fill,
                                      const ArchiveProgress &checkProgress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        writeFailed(path, file.errorString());
    QByteArray key;
    try {
        BackupArchiveWriter writer(file, path, header, password);
        fill(writer);
        writer.finish();
        key = writer.m_key;
    } catch (...) {
        file.cancelWriting();  // the partial file is removed
        throw;
    }
    if (!file.commit())
        writeFailed(path, file.errorString());
    MakePrivate(path);
    // The key is known: reading back costs no second derivation from the password.
    try {
        BackupArchive written = read(path, QString(), key, checkProgress);
        sodium_memzero(key.data(), key.size());
        return written;
    } catch (const TrelvoError &error) {
        // A backup that can not be read back is no backup: it does not stay.
        QFile::remove(path);
        throw TrelvoError(QStringLiteral("Zapsanou zálohu \"%1\" nelze přečíst zpět, proto byla odstraněna. "
                                         "Zálohujte znovu, případně na jiný disk.\n\n%2")
                              .arg(shown(path), error.message()),
                          error.details());
    }
}

bool BackupArchive::isEncrypted(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TrelvoError(QStringLiteral("Soubor \"%1\" nelze otevřít.\n\n%2").arg(shown(path), file.errorString()));
    ensureSodium();
    return readHead(file, path).encrypted;
}

BackupArchive BackupArchive::read(const QString &path, const QString &password, const ArchiveProgress &progress)
{
    return read(path, password, QByteArray(), progress);
}

BackupArchive BackupArchive::read(const QString &path, const QString &password, const QByteArray &key,
                                  const ArchiveProgress &progress)
{
    BackupArchive archive;
    archive.m_path = path;
    archive.m_key = key;
    ArchiveReader reader(path, password, archive.m_key);
    archive.m_fileSize = reader.fileSize();
    archive.m_version = reader.head().version;
    archive.m_encrypted = reader.head().encrypted;
    archive.m_header = reader.header();
    QString name;
    while (reader.nextEntry(name)) {
        archive.m_names << name;
        const QByteArray kept = reader.skipEntry(SmallEntry, progress);
        if (!kept.isNull())
            archive.m_smallEntries.insert(name, kept);
    }
    if (progress)
        progress(1.0);
    return archive;
}

QStringList BackupArchive::entryNames() const
{
    return m_names;
}

bool BackupArchive::contains(const QString &name) const
{
    return m_names.contains(name);
}

QByteArray BackupArchive::bytes(const QString &name) const
{
    if (m_smallEntries.contains(name))
        return m_smallEntries.value(name);
    QByteArray bytes;
    const std::unique_ptr<ArchiveEntryStream> entry = open(name);
    QByteArray buffer(int(PieceSize), Qt::Uninitialized);
    while (const qint64 got = entry->read(buffer.data(), buffer.size()))
        bytes.append(buffer.constData(), got);
    return bytes;
}

std::unique_ptr<ArchiveEntryStream> BackupArchive::open(const QString &name) const
{
    if (!contains(name))
        throw TrelvoError(QStringLiteral("Záloha \"%1\" neobsahuje soubor %2.").arg(shown(m_path), name));
    QByteArray key = m_key;
    auto reader = std::make_unique<ArchiveReader>(m_path, QString(), key);
    QString found;
    while (reader->nextEntry(found)) {
        if (found == name)
            return std::unique_ptr<ArchiveEntryStream>(new ArchiveEntryStream(std::move(reader)));
        reader->skipEntry(0, {});
    }
    throw TrelvoError(QStringLiteral("Záloha \"%1\" neobsahuje soubor %2.").arg(shown(m_path), name));
}
