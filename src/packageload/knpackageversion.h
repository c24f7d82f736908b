#pragma once

#include <QString>

// The server name of an official package, "[number_version]name": the catalogue number as
// ten digits, the release as three digits and the plain name. It is also the base name of
// the packed file and the value of "server_package_name".
class KNPackageVersion
{
public:
    KNPackageVersion(const QString& name, int number, int version);
    explicit KNPackageVersion(const QString& text);

    QString toString() const;
    // The short release text shown to users: "V7.Ø" for release 7.
    QString displayText() const;
    void parse(const QString& text);

    int number = 0;
    int version = 0;
    QString name;
};

QString versionedPackageName(const QString& name, int number, int version);
// The catalogue number alone as ten digits; the maintainer's catalogue names its groups so.
QString packageNumberText(int number);
