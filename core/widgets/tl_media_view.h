#pragma once
// A media player view over libmpv (opened at the first player, see tl_mpv_library.h): video frames drawn by mpv's software renderer into the widget, with
// play and pause, a seek bar, the time and the volume under the picture.
//
// The player never reads configuration files, scripts or playlists, and opens local files only: the file
// preview downloads the media first and hands over the local path. The player lives exactly as long as
// the view: destroying the view stops playback at once and frees the player.
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

struct mpv_handle;
struct mpv_render_context;
class QLabel;
class QSlider;

namespace tallowen {

class TlIconButton;
struct TlMpvLibrary;

class TlMediaView : public QWidget {
    Q_OBJECT
public:
    // Starts playing `localFile` at once. Audio: a box 140 high; video: 480 high.
    TlMediaView(const QString& localFile, bool isAudio, QWidget* parent = nullptr);
    ~TlMediaView() override;

    // The audio output of players made later in this process ("null" in tests; empty: mpv's choice).
    static void setAudioOutput(const QString& name);
    // Whether libmpv could be opened (it is loaded on the first call, not at start-up).
    static bool isPlayerInstalled();

    bool isAudio() const { return m_isAudio; }
    bool hasPlayer() const { return m_mpv != nullptr; }
    bool isPaused() const { return m_paused; }
    bool hasEnded() const { return m_ended; }
    bool hasFailed() const { return m_failed; }
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    int volume() const { return m_volume; }

    void play();
    void pause();
    void togglePause();
    // Seconds from the start.
    void seek(double seconds);
    // 0 to 100.
    void setVolume(int volume);
    // Stops playback and frees the player now (the view may still be shown while a dialog fades out).
    void shutdown();

    QSize sizeHint() const override;

signals:
    // Position, duration, pause, end or failure changed.
    void stateChanged();
    void ended();
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Screen;
    struct Relay;
    void drainEvents();
    void renderFrame();
    void command(std::initializer_list<const char*> args);
    void syncControls();

    bool m_isAudio;
    const TlMpvLibrary* m_lib = nullptr;
    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    std::shared_ptr<Relay> m_relay;
    Screen* m_screen;
    TlIconButton* m_playButton;
    QSlider* m_seek;
    QLabel* m_time;
    QSlider* m_volumeSlider;
    bool m_paused = false;
    bool m_ended = false;
    bool m_failed = false;
    bool m_seeking = false;
    double m_position = 0;
    double m_duration = 0;
    int m_volume = 100;
};

}  // namespace tallowen
