#pragma once
// A Favorites library controller on a fresh store in a temporary support folder, its view shown in a
// host window of a chosen size, with small picture files and graphics to fill it. Every alert is
// scripted (nothing waits for a person) and the beep is only counted.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASLibraryController.h"
#include "ASLibraryMatrix.h"
#include "ASLibraryStore.h"
#include "ASRectangle.h"
#include "Alert.h"
#include "AlbumoraResources.h"
#include "Beep.h"
#include "FavoritesLibraryStore.h"
#include "Pasteboard.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QScrollArea>
#include <QUrl>
#include <QWidget>

#include <memory>

class LibraryFixture : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        alerts = std::make_unique<ScriptedAlerts>();
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
        m_files = homePath() + QStringLiteral("/files");
        QDir().mkpath(m_files);
        ASApplicationContext::current().ASApplicationSupportPath = homePath() + QStringLiteral("/support");
        ASApplicationContext::current().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmp/");
    }
    void TearDown() override
    {
        library.reset();
        host.reset();
        alerts.reset();
        m_scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }

    // The library in a host of that size, set up as the drawer column sets it up.
    void open(int width = 300, int height = 400) { open(std::make_unique<ASLibraryController>(std::make_unique<FavoritesLibraryStore>()), width, height); }
    // A controller of the test's own, not yet built.
    void open(std::unique_ptr<ASLibraryController> made, int width = 300, int height = 400)
    {
        host = std::make_unique<QWidget>();
        host->resize(width, height);
        library = std::move(made);
        library->initWithNibNamed(QStringLiteral("Favorites"));
        library->mainView()->setParent(host.get());
        library->mainView()->setGeometry(host->rect());
        host->show();
        QApplication::processEvents();
        library->drawerResized();
    }
    void resizeHost(int width, int height)
    {
        host->resize(width, height);
        library->mainView()->setGeometry(host->rect());
        QApplication::processEvents();
    }
    ASLibraryMatrix &matrix() const { return *library->libraryMatrix(); }

    // A picture file of the given size in the files folder.
    QString picture(const QString &name, int w = 40, int h = 30, const QColor &colour = Qt::red)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_files + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString textFile(const QString &name)
    {
        const QString path = m_files + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return path;
    }
    // Items "o0" … "o<n-1>" in the selected category, linked or copied picture files, added at the end.
    void fill(int n, bool copy = true)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths << picture(QStringLiteral("o%1.png").arg(i));
        matrix().deselectAllCells();
        library->addImageFilesToLibrary(paths, copy);
        ASSERT_EQ(library->graphicCount(), n);
    }
    static GraphicPtr square(const QRectF &bounds = QRectF(10, 10, 40, 40), const QColor &colour = Qt::blue)
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(bounds);
        shape->setFillColor(colour);
        return shape;
    }
    static std::unique_ptr<QMimeData> graphicsDrag(const GraphicList &graphics, const QString &type = Pasteboard::GraphicsType)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(Pasteboard::mimeTypeForType(type), ASDocument::dataForGraphics(graphics));
        return data;
    }
    static std::unique_ptr<QMimeData> filesDrag(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
    QStringList names() const { return library->names(); }
    // The centre of a cell in the grid's coordinates.
    QPointF centreOf(int cell) const
    {
        const int c = matrix().numberOfColumns();
        return matrix().cellFrameAtRowColumn(cell / c, cell % c).center();
    }

    std::unique_ptr<ScriptedAlerts> alerts;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ASLibraryController> library;

private:
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    QString m_files;
};
