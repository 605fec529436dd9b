#include "connectiontarget.h"

#include "platform/strings/stringsstore.h"

#include <QDir>
#include <QUrl>
#include <QStringList>
#include <QUrlQuery>

namespace quorv::data {

namespace {

bool isServerUrl(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

} // namespace

ConnectionTarget ConnectionTarget::sqliteFile(const QString &path)
{
    ConnectionTarget target;
    target.engine = Engine::Sqlite;
    // A relative path is resolved against the current working folder at parse time and then
    // cleaned: "sub/../a.db" read in /work gives "/work/a.db".
    target.filePath = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    return target;
}

std::optional<ConnectionTarget> ConnectionTarget::parse(const QString &text, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<ConnectionTarget> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fail(strings::text(QStringLiteral("dataNoTarget")));
    if (!isServerUrl(trimmed)) {
        if (trimmed.contains(QLatin1String("://")))
            return fail(strings::text(QStringLiteral("dataTargetNotUnderstood")).arg(trimmed));
        return sqliteFile(trimmed);
    }

    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return fail(strings::text(QStringLiteral("dataBadUrl")).arg(url.errorString()));
    ConnectionTarget target;
    target.engine = Engine::PostgreSql;
    target.host = url.host(QUrl::FullyDecoded);
    // port(-1) leaves -1 when the URL has no port, which matches the field's default;
    // displayName() and toString() write a port only when it is above zero.
    target.port = url.port(-1);
    target.userName = url.userName(QUrl::FullyDecoded);
    target.password = url.password(QUrl::FullyDecoded);
    // The path's leading '/' is dropped: "/sales" gives "sales". A URL ending in a bare "/" gives
    // an empty name, which is refused below unless a dbname item supplies one.
    target.databaseName = url.path(QUrl::FullyDecoded).mid(1);
    QStringList options;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // Query items are applied after the authority's parts, so "?host=/run/pg" replaces any host
    // written before the path.
    for (const auto &[key, value] : items) {
        if (key == QLatin1String("host"))
            target.host = value; // a socket folder, which the authority cannot carry
        else if (key == QLatin1String("port"))
            target.port = value.toInt();
        else if (key == QLatin1String("user"))
            target.userName = value;
        else if (key == QLatin1String("password"))
            target.password = value;
        else if (key == QLatin1String("dbname"))
            target.databaseName = value;
        else
            options << key + QLatin1Char('=') + value;
    }
    target.options = options.join(QLatin1Char(';'));
    if (target.databaseName.isEmpty())
        return fail(strings::text(QStringLiteral("dataUrlWithoutDatabase"))
                        .arg(target.displayName()));
    return target;
}

QString ConnectionTarget::displayName() const
{
    if (engine == Engine::Sqlite)
        return QDir::toNativeSeparators(filePath);
    QString text = QStringLiteral("postgresql://");
    if (!userName.isEmpty())
        text += userName + QLatin1Char('@');
    // A host starting with '/' is a socket folder. It is kept out of the authority and appended as
    // "?host=" instead, so the printed URL still names it.
    text += host.startsWith(QLatin1Char('/')) ? QString() : host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    text += QLatin1Char('/') + databaseName;
    if (host.startsWith(QLatin1Char('/')))
        text += QStringLiteral("?host=") + host;
    return text;
}

QString ConnectionTarget::toString() const
{
    if (engine == Engine::Sqlite)
        return filePath;
    // Each part is percent-encoded so that '@', ':' or '/' inside a user name, password or option
    // cannot end the part early; parse() decodes them with FullyDecoded.
    auto encoded = [](const QString &part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); };
    QString text = QStringLiteral("postgresql://");
    if (!userName.isEmpty()) {
        text += encoded(userName);
        if (!password.isEmpty())
            text += QLatin1Char(':') + encoded(password);
        text += QLatin1Char('@');
    }
    const bool socketFolder = host.startsWith(QLatin1Char('/'));
    if (!socketFolder)
        text += host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    text += QLatin1Char('/') + encoded(databaseName);
    QStringList query;
    if (socketFolder)
        query << QStringLiteral("host=") + encoded(host);
    // The stored options are split back on ';' and each is written as an encoded key=value item,
    // with items joined by '&' after any host item.
    for (const QString &option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        query << encoded(option.left(eq)) + QLatin1Char('=') + encoded(option.mid(eq + 1));
    }
    if (!query.isEmpty())
        text += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return text;
}

} // namespace quorv::data
