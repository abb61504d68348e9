// Makes N photo-like JPEG pictures of 3000 x 2000, then thumbnails of 160 pixels width of all of
// them twice and prints the times: by a batch of the image effects plug-in, and by ImageMagick's
// mogrify on a copy; then the PSNR between the two thumbnails of each picture. With pixman, also
// the resampling alone, ours against pixman's separable Lanczos3 convolution.
//
//   bench_image_thumbnails [pictures (200)] [workers (8)]

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "batch/BatchEngine.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/AppGlobals.h"
#include "plugins/common/InternalPlugins.h"
#include "plugins/pictures/ImageFiles.h"
#include "plugins/pictures/ImageStretch.h"
#include "plugins/pictures/PicturesModule.h"
#include "testutil/Pictures.h"
#include "testutil/StreamBytes.h"

#ifdef BRINDLE_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

// Each generated picture is 3000 x 2000; the thumbnails are 160 wide with the height left to the
// aspect, so both tools get the same target of 160 x 107.
constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr int kThumbnailWidth = 160;
constexpr int kQuality = 85;

// Steady-clock seconds; only differences of two calls mean anything.
double WallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// User plus system CPU seconds of this process with all its threads (RUSAGE_SELF) or of its
// waited-for children (RUSAGE_CHILDREN).
double CpuSeconds(int AWho) {
  rusage usage{};
  getrusage(AWho, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec * 1e-6;
}

// A photo-like picture: a sky-to-ground gradient, soft hills, a few sharp-edged objects and
// grain, different for each seed.
QImage Photo(unsigned ASeed) {
  // The same seed always gives the same picture, so a run can be repeated.
  std::mt19937 random(ASeed);
  std::uniform_real_distribution<double> unit(0, 1);
  const double phase = unit(random) * 6.28, hill = 0.45 + 0.2 * unit(random);
  struct TDisc {
    double X, Y, R;
    int Red, Green, Blue;
  };
  std::vector<TDisc> discs;
  for (int i = 0; i < 12; ++i)
    discs.push_back({unit(random) * kWidth, unit(random) * kHeight, 40 + 200 * unit(random),
                     int(255 * unit(random)), int(255 * unit(random)), int(255 * unit(random))});
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  std::minstd_rand grain(ASeed);
  for (int y = 0; y < kHeight; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < kWidth; ++x, line += 3) {
      const double u = double(x) / kWidth, v = double(y) / kHeight;
      // Pixels below a wavy line are ground and above it sky; the hill height and the wave's phase
      // vary with the seed.
      const bool ground = v > hill + 0.08 * std::sin(u * 9 + phase);
      double r = ground ? 60 + 80 * v : 120 + 100 * (1 - v);
      double g = ground ? 110 + 60 * v : 160 + 70 * (1 - v);
      double b = ground ? 40 + 30 * u : 230;
      // Later discs overwrite earlier ones, so overlaps take the colour of the disc that comes
      // last in the list.
      for (const TDisc& disc : discs)
        if ((x - disc.X) * (x - disc.X) + (y - disc.Y) * (y - disc.Y) < disc.R * disc.R)
          r = disc.Red, g = disc.Green, b = disc.Blue;
      // The grain is an offset from -8 to 8 added to all three channels alike, clamped to 0..255.
      const int noise = int(grain() % 17) - 8;
      line[0] = uchar(std::clamp(int(r) + noise, 0, 255));
      line[1] = uchar(std::clamp(int(g) + noise, 0, 255));
      line[2] = uchar(std::clamp(int(b) + noise, 0, 255));
    }
  }
  return image;
}

// Writes the pictures into both folders, several at a time.
void MakePhotos(int ACount, const QString& AOurs, const QString& APeers) {
  // The atomic counter hands out indices, so each picture is made once by whichever thread claims
  // it.
  std::atomic<int> next = 0;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
    threads.emplace_back([&] {
      for (int i = next++; i < ACount; i = next++) {
        // Seeds start at 1, so picture 0 uses seed 1; the same encoded bytes go to both folders,
        // so both tools start from identical files.
        const QByteArray bytes = ImageEncode(Photo(unsigned(i) + 1), iffJpeg, 90);
        const QString name = QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar(u'0'));
        for (const QString& folder : {AOurs, APeers}) {
          QFile file(folder + name);
          if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
}

// One batch of the image effects plug-in over AFolder (the work folder itself).
double RunBatch(const QString& AFolder, int AWorkers) {
  TBatchSettings settings;
  // The input folder is the work folder, so the thumbnails land beside the originals; main later
  // reads them back as "thumb-<name>".
  settings.InputDir = settings.WorkDir = AFolder;
  settings.InputDirIsWorkDir = true;
  settings.MaxWorkerThreads = AWorkers;
  const QString options = QStringLiteral(
                              "[GalleryOptions]\r\nPicturesMake=1\r\nPicturesWidth=%1\r\n"
                              "PicturesHeight=-1\r\nPicturesQuality=%2\r\n")
                              .arg(kThumbnailWidth)
                              .arg(kQuality);
  settings.Combinations.append({QStringLiteral("*.jpg"),
                                FindPluginByStrID("kestrune_ImageEffects"),
                                {{QStringLiteral("AdvancedFeatures"), U8(options)}}});
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  // The clock starts before the engine is built, so setup, the run and teardown all count.
  const double start = WallNow();
  TBatchEngine engine(settings);
  engine.SetOnTerminate([&](TkqThread*) {
    std::lock_guard guard(lock);
    done = true;
    ended.notify_all();
  });
  engine.Resume();
  {
    std::unique_lock guard(lock);
    // OnTerminate only sets the flag; WaitFor below then waits for the engine's thread before the
    // engine goes out of scope.
    ended.wait(guard, [&] { return done; });
  }
  engine.WaitFor();
  return WallNow() - start;
}

QImage LoadJpeg(const QString& APath) {
  try {
    QFile file(APath);
    // A failed open or decode prints its message and yields an empty image, not an exception.
    if (!file.open(QIODevice::ReadOnly)) throw EInvalidGraphic(file.errorString());
    return ImageDecode(file.readAll(), iffJpeg);
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", qPrintable(E.Message()));
    return QImage();
  }
}

#ifdef BRINDLE_BENCH_PIXMAN
QImage PixmanLanczos3(const QImage& ASource, int AWidth, int AHeight) {
  // Converted to RGB32 so that its rows match pixman's x8r8g8b8; pixman works on these QImages'
  // own bits, so both QImages must outlive the pixman images.
  QImage source = ASource.convertToFormat(QImage::Format_RGB32);
  QImage target(AWidth, AHeight, QImage::Format_RGB32);
  pixman_image_t* from = pixman_image_create_bits(PIXMAN_x8r8g8b8, source.width(), source.height(),
                                                  reinterpret_cast<uint32_t*>(source.bits()),
                                                  int(source.bytesPerLine()));
  pixman_image_t* to = pixman_image_create_bits(PIXMAN_x8r8g8b8, AWidth, AHeight,
                                                reinterpret_cast<uint32_t*>(target.bits()),
                                                int(target.bytesPerLine()));
  // The transform maps target to source coordinates, so it scales up: 3000/160 = 18.75 across and
  // 2000/107 ≈ 18.69 down.
  const double sx = double(source.width()) / AWidth, sy = double(source.height()) / AHeight;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(from, &transform);
  int count = 0;
  // A separable filter with impulse reconstruction and Lanczos3 sampling in each direction, with 4
  // subsample bits each.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_IMPULSE,
      PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_LANCZOS3, 4, 4);
  pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  free(params);
  // Pad repeat extends the edge pixels, so the kernel near a border reads border colours instead
  // of empty pixels.
  pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, AWidth, AHeight);
  pixman_image_unref(from);
  pixman_image_unref(to);
  return target;
}

// The resampling alone, one thread: ours and pixman's on the same decoded pictures.
void CompareResamplers(const QString& AFolder, int ACount) {
  // The PSNR starts high, so the first real value replaces it.
  double ours = 0, pixman = 0, psnr = 1e9;
  for (int i = 0; i < ACount; ++i) {
    const QImage photo =
        LoadJpeg(AFolder + QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar(u'0')));
    // 2000 * 160 / 3000 = 106.67, rounded to 107.
    const int height = int(std::nearbyint(double(kHeight) * kThumbnailWidth / kWidth));
    double start = WallNow();
    const QImage a = ImageStretchLanczos3(photo, kThumbnailWidth, height);
    ours += WallNow() - start;
    start = WallNow();
    const QImage b = PixmanLanczos3(photo, kThumbnailWidth, height);
    pixman += WallNow() - start;
    psnr = std::min(psnr, Psnr(a, b));
  }
  std::printf(
      "resampling 3000x2000 to 160 wide, one thread, per picture: ours %.1f ms, pixman "
      "%.1f ms (lowest PSNR between them %.1f dB)\n",
      ours * 1000 / ACount, pixman * 1000 / ACount, psnr);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const int workers = argc > 2 ? std::atoi(argv[2]) : 8;
  // Looked up before anything runs; an empty path skips the mogrify comparison.
  const QString mogrify = QStandardPaths::findExecutable(QStringLiteral("mogrify"));

  QTemporaryDir dir;
  const QString base = dir.path() + u'/';
  const QString ours = base + QStringLiteral("ours/"), peers = base + QStringLiteral("mogrify/");
  // The program folders are set before the plug-in host starts, since the batch works below them.
  kqAppDirModules = base + QStringLiteral("modules/");
  kqAppDirTemp = base + QStringLiteral("temp/");
  for (const QString& folder : {kqAppDirTemp, ours, peers}) QDir().mkpath(folder);
  std::printf("making %d pictures of %dx%d...\n", count, kWidth, kHeight);
  MakePhotos(count, ours, peers);

  // Host setup in this order; unlike the hidden start's setup, the pictures work is linked in and
  // the plug-in list is loaded.
  LUkqSLC_pluginInternal_Initialize();
  RegisterInternalPlugins();
  UseLinkedPictureWork();
  PluginList_Initialize();
  SetPluginExeInfoHost(QStringLiteral("3.2.3"));
  LoadPluginList();

  // RUSAGE_SELF covers the engine's worker threads, so this is the CPU of the whole batch.
  double cpu = CpuSeconds(RUSAGE_SELF);
  const double batch = RunBatch(ours, workers);
  cpu = CpuSeconds(RUSAGE_SELF) - cpu;
  std::printf("image effects, %d workers: wall %.2f s, cpu %.2f s\n", workers, batch, cpu);

  int status = 0;
  if (mogrify.isEmpty()) {
    std::printf("no mogrify on PATH: install Debian's imagemagick for the comparison\n");
  } else {
    // "160x" fixes the width and leaves the height to the aspect; mogrify overwrites each file in
    // place.
    QStringList args = {"-filter",  "Lanczos",
                        "-resize",  QStringLiteral("%1x").arg(kThumbnailWidth),
                        "-quality", QString::number(kQuality)};
    // Bare names are enough because the process runs in the peers' folder.
    for (int i = 0; i < count; ++i)
      args << QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar(u'0'));
    QProcess process;
    process.setWorkingDirectory(peers);
    // Children's CPU grows only once mogrify has ended and been waited for, which waitForFinished
    // does.
    const double childCpu = CpuSeconds(RUSAGE_CHILDREN);
    const double start = WallNow();
    process.start(mogrify, args);
    process.waitForFinished(-1);
    const double wall = WallNow() - start;
    std::printf(
        "mogrify -filter Lanczos -resize %dx -quality %d: wall %.2f s, cpu %.2f s (exit %d)\n",
        kThumbnailWidth, kQuality, wall, CpuSeconds(RUSAGE_CHILDREN) - childCpu,
        process.exitCode());
    double lowest = 1e9, sum = 0;
    for (int i = 0; i < count; ++i) {
      const QString name = QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar(u'0'));
      // Our thumbnail against mogrify's file of the same name, which now holds its thumbnail.
      const double psnr = Psnr(LoadJpeg(ours + "thumb-" + name), LoadJpeg(peers + name));
      lowest = std::min(lowest, psnr);
      sum += psnr;
    }
    std::printf("PSNR between the thumbnails: lowest %.1f dB, mean %.1f dB\n", lowest, sum / count);
    // Above 1 means the batch was faster than mogrify.
    std::printf("speed: %.2f times mogrify's\n", wall / batch);
    // The run fails unless every pair of thumbnails agrees above 30 dB.
    status = lowest > 30 ? 0 : 1;
  }
#ifdef BRINDLE_BENCH_PIXMAN
  // At most 10 pictures; the originals are still in our folder because our thumbnails were saved
  // under other names.
  CompareResamplers(ours, std::min(count, 10));
#endif

  // Teardown in the reverse order of setup.
  FreeAllPlugins();
  PluginList_Finalize();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
  return status;
}
