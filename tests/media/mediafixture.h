#pragma once

// A book folder in a temporary directory with small media files the tests make themselves: pictures
// drawn with QImage, a PDF written with QPdfWriter (and a copy locked with qpdf), a few seconds of
// video and sound from GStreamer's test sources (an MP4 with H.264 and AAC from ffmpeg's), and a
// file that only claims to be a film. The working directory is the book folder while it lives.

#include <QString>
#include <QTemporaryDir>

class MediaFixture
{
public:
    MediaFixture();
    ~MediaFixture();
    MediaFixture(const MediaFixture &) = delete;
    MediaFixture &operator=(const MediaFixture &) = delete;

    // False, with the reason, when a file could not be made.
    bool make(QString *failure);
    // The file's path under data/ (or user/ for a name that starts with "user/").
    QString path(const QString &name) const;
    QString folder() const { return directory.path(); }

    static constexpr int PdfPages = 3;

private:
    QTemporaryDir directory;
    QString previousFolder;
};
