/* A fax call between two spandsp fax terminals joined in memory: the calling one sends a TIFF
 * file, the answering one receives it into another. Each side's audio (fax_tx) is fed to the
 * other's receiver (fax_rx) in blocks of 160 samples (20 ms at 8000 samples a second) until both
 * have reached phase E, or the call has run for longer than a fax call of these pages can take.
 *
 *   fax_call [--no-ecm] [--modem v17|v29|v27ter] SENT.tif RECEIVED.tif
 *
 * Then it checks what arrived: both ends ended with T30_ERR_OK, the pages sent and received are
 * the pages in the file, and every received page has the sent page's width, resolution and
 * pixels. Without error correction a damaged row still ends the call well, so only the pixels
 * show it. Prints one line per failed check on standard error; exits 0 when every check holds,
 * 1 when one does not, 2 on a bad command line or an unreadable file. */
#include <spandsp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

enum { kBlock = 160, kSampleRate = 8000, kLongestCallSeconds = 15 * 60 };

typedef struct {
  int done;
  int completion;
} Ending;

static void OnPhaseE(t30_state_t* t30, void* user_data, int completion) {
  (void)t30;
  Ending* ending = (Ending*)user_data;
  ending->done = 1;
  ending->completion = completion;
}

typedef struct {
  int ecm;
  int modems;
  const char* sent;
  const char* received;
} Options;

static int ParseModem(const char* name) {
  if (strcmp(name, "v17") == 0) return T30_SUPPORT_V17;
  if (strcmp(name, "v29") == 0) return T30_SUPPORT_V29;
  if (strcmp(name, "v27ter") == 0) return T30_SUPPORT_V27TER;
  return 0;
}

static int ParseOptions(int argc, char** argv, Options* options) {
  options->ecm = 1;
  options->modems = T30_SUPPORT_V17 | T30_SUPPORT_V29 | T30_SUPPORT_V27TER;
  int i = 1;
  for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
    if (strcmp(argv[i], "--no-ecm") == 0) {
      options->ecm = 0;
    } else if (strcmp(argv[i], "--modem") == 0 && i + 1 < argc && ParseModem(argv[i + 1]) != 0) {
      options->modems = ParseModem(argv[++i]);
    } else {
      return 0;
    }
  }
  if (argc - i != 2) return 0;
  options->sent = argv[i];
  options->received = argv[i + 1];
  return 1;
}

static void SetUpTerminal(fax_state_t* fax, const Options* options, Ending* ending, int calling) {
  t30_state_t* t30 = fax_get_t30_state(fax);
  t30_set_tx_ident(t30, calling ? "+1 555 0100" : "+1 555 0199");
  t30_set_ecm_capability(t30, options->ecm);
  t30_set_supported_modems(t30, options->modems);
  t30_set_supported_compressions(t30, T30_SUPPORT_T4_1D_COMPRESSION |
                                          T30_SUPPORT_T4_2D_COMPRESSION |
                                          T30_SUPPORT_T6_COMPRESSION);
  t30_set_phase_e_handler(t30, OnPhaseE, ending);
  if (calling) {
    t30_set_tx_file(t30, options->sent, -1, -1);
  } else {
    t30_set_rx_file(t30, options->received, -1);
  }
  fax_set_transmit_on_idle(fax, 1);
}

/* Runs the call; 0 when both ends reached phase E in time. */
static int RunCall(fax_state_t* caller, fax_state_t* answerer, const Ending* caller_end,
                   const Ending* answerer_end) {
  int16_t from_caller[kBlock];
  int16_t from_answerer[kBlock];
  const long blocks = (long)kLongestCallSeconds * kSampleRate / kBlock;
  for (long block = 0; block < blocks; ++block) {
    if (caller_end->done && answerer_end->done) return 0;
    int n = fax_tx(caller, from_caller, kBlock);
    memset(from_caller + n, 0, sizeof(int16_t) * (size_t)(kBlock - n));
    n = fax_tx(answerer, from_answerer, kBlock);
    memset(from_answerer + n, 0, sizeof(int16_t) * (size_t)(kBlock - n));
    fax_rx(answerer, from_caller, kBlock);
    fax_rx(caller, from_answerer, kBlock);
  }
  return caller_end->done && answerer_end->done ? 0 : 1;
}

static int Fail(const char* what, long want, long got) {
  fprintf(stderr, "%s: expected %ld, got %ld\n", what, want, got);
  return 1;
}

/* One page's tags and rows, decoded by libtiff. */
typedef struct {
  uint32_t width;
  uint32_t rows;
  float x_resolution;
  float y_resolution;
  uint16_t unit;
} PageTags;

static PageTags TagsOf(TIFF* tiff) {
  PageTags tags = {0, 0, 0, 0, RESUNIT_INCH};
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &tags.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &tags.rows);
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &tags.x_resolution);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &tags.y_resolution);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &tags.unit);
  return tags;
}

/* Dots per inch of a resolution tag, to the nearest whole one. */
static long PerInch(float value, uint16_t unit) {
  return (long)(unit == RESUNIT_CENTIMETER ? value * 2.54f + 0.5f : value + 0.5f);
}

/* The number of the page's rows whose pixels differ; -1 when a row does not decode. */
static long DifferingRows(TIFF* sent, TIFF* received, uint32_t rows) {
  const tmsize_t size = TIFFScanlineSize(sent);
  if (size != TIFFScanlineSize(received)) return -1;
  unsigned char* a = malloc((size_t)size);
  unsigned char* b = malloc((size_t)size);
  long differing = 0;
  for (uint32_t y = 0; y < rows && differing >= 0; ++y) {
    if (a == NULL || b == NULL || TIFFReadScanline(sent, a, y, 0) < 0 ||
        TIFFReadScanline(received, b, y, 0) < 0) {
      differing = -1;
    } else if (memcmp(a, b, (size_t)size) != 0) {
      ++differing;
    }
  }
  free(a);
  free(b);
  return differing;
}

static int ComparePage(TIFF* sent, TIFF* received, int page) {
  const PageTags want = TagsOf(sent);
  const PageTags got = TagsOf(received);
  char what[64];
  int failures = 0;
  snprintf(what, sizeof what, "page %d width", page);
  if (want.width != got.width) failures += Fail(what, want.width, got.width);
  snprintf(what, sizeof what, "page %d rows", page);
  if (want.rows != got.rows) failures += Fail(what, want.rows, got.rows);
  snprintf(what, sizeof what, "page %d x resolution (dpi)", page);
  const long want_x = PerInch(want.x_resolution, want.unit);
  const long got_x = PerInch(got.x_resolution, got.unit);
  if (want_x != got_x) failures += Fail(what, want_x, got_x);
  snprintf(what, sizeof what, "page %d y resolution (dpi)", page);
  const long want_y = PerInch(want.y_resolution, want.unit);
  const long got_y = PerInch(got.y_resolution, got.unit);
  if (want_y != got_y) failures += Fail(what, want_y, got_y);
  if (failures == 0) {
    snprintf(what, sizeof what, "page %d rows with other pixels", page);
    const long differing = DifferingRows(sent, received, want.rows);
    if (differing != 0) failures += Fail(what, 0, differing);
  }
  return failures;
}

/* Compares every page of the two files; the number of failed checks. */
static int ComparePages(const char* sent_path, const char* received_path, int pages) {
  TIFF* sent = TIFFOpen(sent_path, "r");
  TIFF* received = TIFFOpen(received_path, "r");
  int failures = 0;
  if (sent == NULL || received == NULL) {
    fprintf(stderr, "cannot read %s\n", sent == NULL ? sent_path : received_path);
    failures = 1;
  } else {
    const int received_pages = TIFFNumberOfDirectories(received);
    if (received_pages != pages)
      failures += Fail("pages in the received file", pages, received_pages);
    for (int page = 0; page < pages && page < received_pages; ++page) {
      if (!TIFFSetDirectory(sent, (tdir_t)page) || !TIFFSetDirectory(received, (tdir_t)page)) {
        failures += Fail("readable page", page, -1);
        break;
      }
      failures += ComparePage(sent, received, page + 1);
    }
  }
  if (sent != NULL) TIFFClose(sent);
  if (received != NULL) TIFFClose(received);
  return failures;
}

static int PagesInFile(const char* path) {
  TIFF* tiff = TIFFOpen(path, "r");
  if (tiff == NULL) return -1;
  const int pages = TIFFNumberOfDirectories(tiff);
  TIFFClose(tiff);
  return pages;
}

static int CheckCall(const Options* options, fax_state_t* caller, fax_state_t* answerer,
                     const Ending* caller_end, const Ending* answerer_end, int pages) {
  int failures = 0;
  if (caller_end->completion != T30_ERR_OK) {
    fprintf(stderr, "calling end: %s\n", t30_completion_code_to_str(caller_end->completion));
    ++failures;
  }
  if (answerer_end->completion != T30_ERR_OK) {
    fprintf(stderr, "answering end: %s\n", t30_completion_code_to_str(answerer_end->completion));
    ++failures;
  }
  t30_stats_t sent;
  t30_stats_t received;
  t30_get_transfer_statistics(fax_get_t30_state(caller), &sent);
  t30_get_transfer_statistics(fax_get_t30_state(answerer), &received);
  if (sent.pages_tx != pages) failures += Fail("pages sent", pages, sent.pages_tx);
  if (received.pages_rx != pages) failures += Fail("pages received", pages, received.pages_rx);
  if (sent.error_correcting_mode != options->ecm) {
    failures += Fail("error correcting mode", options->ecm, sent.error_correcting_mode);
  }
  printf("%d page(s) at %d bit/s, ECM %s, %d x %d pixels at %d x %d pixels per metre\n",
         received.pages_rx, sent.bit_rate, received.error_correcting_mode ? "on" : "off",
         received.width, received.length, received.x_resolution, received.y_resolution);
  return failures;
}

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    fprintf(stderr, "usage: fax_call [--no-ecm] [--modem v17|v29|v27ter] SENT.tif RECEIVED.tif\n");
    return 2;
  }
  const int pages = PagesInFile(options.sent);
  if (pages < 1) {
    fprintf(stderr, "cannot read %s\n", options.sent);
    return 2;
  }
  Ending caller_end = {0, -1};
  Ending answerer_end = {0, -1};
  fax_state_t* caller = fax_init(NULL, 1);
  fax_state_t* answerer = fax_init(NULL, 0);
  if (caller == NULL || answerer == NULL) {
    fprintf(stderr, "cannot make the fax terminals\n");
    return 2;
  }
  SetUpTerminal(caller, &options, &caller_end, 1);
  SetUpTerminal(answerer, &options, &answerer_end, 0);
  int failures = 0;
  if (RunCall(caller, answerer, &caller_end, &answerer_end) != 0) {
    fprintf(stderr, "the call did not end within %d simulated seconds\n", kLongestCallSeconds);
    ++failures;
  }
  failures += CheckCall(&options, caller, answerer, &caller_end, &answerer_end, pages);
  /* The received file is complete once its terminal is gone. */
  fax_free(caller);
  fax_free(answerer);
  failures += ComparePages(options.sent, options.received, pages);
  return failures == 0 ? 0 : 1;
}
