// A job's PDF: cairo writes the document as it goes, and every byte goes to the spooler.
#include <cairo-pdf.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "pdf_device.h"

namespace velpdf {
namespace {

// Hands cairo's output to the spooler in pieces whose size fits WriteSpool's signed 16-bit count:
// 40000 bytes go as 16384, 16384 and 7232.
cairo_status_t WriteToSpool(void *closure, const unsigned char *data, unsigned int length) {
    auto *doc = static_cast<Document *>(closure);
    if (doc->discarding) return CAIRO_STATUS_SUCCESS;
    // After a failed write nothing more is sent, so the first failure code is the one kept.
    if (doc->writeFailure) return CAIRO_STATUS_WRITE_ERROR;
    while (length > 0) {
        auto n = static_cast<int16_t>(std::min<unsigned int>(length, 0x4000));
        int16_t r = plat::WriteSpool(doc->job, data, n);
        if (r != n) {
            // A negative result is kept as the code; a short count of 0 or more has no code of its
            // own and becomes SP_OUTOFDISK.
            doc->writeFailure = r < 0 ? r : plat::SP_OUTOFDISK;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// Cairo can fail without any spooler write failing; SP_ERROR then stands in, so that callers still
// get a failure code.
int16_t FailureOf(const Document &doc) { return doc.writeFailure ? doc.writeFailure : plat::SP_ERROR; }

// Frees only the Document, so the surface must be destroyed and the job number copied or done with
// first. The null pointer marks the block as having no job.
void Forget(DeviceBlock &block) {
    delete block.document;
    block.document = nullptr;
}

}  // namespace

cairo_surface_t *PageToDrawOn(Document &doc) {
    // The page becomes white paper when the first drawing comes, so that what mixes with the
    // page (an inversion, a raster operation) finds white where nothing was drawn, and a page
    // nobody drew on after the last NEWFRAME stays empty and is not printed.
    if (doc.blankPage) {
        cairo_t *cr = cairo_create(doc.surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        doc.blankPage = false;
    }
    return doc.surface;
}

int16_t OpenDocument(DeviceBlock &block, const char *documentName) {
    // A longer name is cut to its first 255 bytes.
    std::string name(documentName, strnlen(documentName, 255));
    auto doc = std::make_unique<Document>();
    doc->job = plat::OpenJob(block.outputName, name.c_str(), block.dc);
    if (doc->job <= 0) return plat::SP_ERROR;
    plat::SetJobFormat(doc->job, plat::JobFormat::Pdf);
    int16_t started = plat::StartSpoolPage(doc->job);
    if (started <= 0) {
        plat::DeleteJob(doc->job, 0);
        return started;
    }
    PdfSettings settings;
    settings.dpi = block.dpi;
    settings.paper = static_cast<Paper>(block.paper);
    // Cairo keeps this Document's address for its write callback, so the Document must stay in
    // place until the surface is finished.
    doc->surface = cairo_pdf_surface_create_for_stream(WriteToSpool, doc.get(), PaperWidthPoints(settings.paper),
                                                       PaperHeightPoints(settings.paper));
    if (cairo_surface_status(doc->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(doc->surface);
        plat::DeleteJob(doc->job, 0);
        return plat::SP_OUTOFMEMORY;
    }
    // Drawing is in device pixels; the page is in points.
    cairo_surface_set_device_scale(doc->surface, 72.0 / block.dpi, 72.0 / block.dpi);
    cairo_pdf_surface_set_metadata(doc->surface, CAIRO_PDF_METADATA_TITLE, name.c_str());
    cairo_pdf_surface_set_metadata(doc->surface, CAIRO_PDF_METADATA_CREATOR, "VELPDF");
    // The block takes ownership only once all steps have succeeded; the earlier returns leave its
    // pointer untouched.
    block.document = doc.release();
    return 1;
}

int16_t ShowPage(DeviceBlock &block) {
    Document &doc = *block.document;
    cairo_surface_show_page(doc.surface);
    if (cairo_surface_status(doc.surface) == CAIRO_STATUS_SUCCESS && !doc.writeFailure) {
        doc.blankPage = true;
        return 1;
    }
    // The code is read first because DiscardDocument frees the Document that doc refers to.
    int16_t failure = FailureOf(doc);
    DiscardDocument(block);
    return failure;
}

int16_t CloseDocument(DeviceBlock &block) {
    Document &doc = *block.document;
    // Finishing writes the rest of the PDF through WriteToSpool, so the job must still be open
    // here and success can be judged only afterwards.
    cairo_surface_finish(doc.surface);
    bool written = cairo_surface_status(doc.surface) == CAIRO_STATUS_SUCCESS && !doc.writeFailure;
    if (!written) {
        int16_t failure = FailureOf(doc);
        DiscardDocument(block);
        return failure;
    }
    cairo_surface_destroy(doc.surface);
    doc.surface = nullptr;
    plat::HJOB job = doc.job;
    Forget(block);
    // The whole PDF is a single spool page, begun in OpenDocument, however many pages ShowPage
    // ended.
    int16_t ended = plat::EndSpoolPage(job);
    if (ended <= 0) {
        plat::DeleteJob(job, 0);
        return ended;
    }
    return plat::CloseJob(job);
}

int16_t DiscardDocument(DeviceBlock &block) {
    Document &doc = *block.document;
    // Destroying an unfinished surface makes cairo finish it and write once more. The flag, set
    // beforehand, drops those bytes, and the Document must outlive the destroy because the
    // callback reads it.
    doc.discarding = true;
    if (doc.surface) cairo_surface_destroy(doc.surface);
    doc.surface = nullptr;
    int16_t result = plat::DeleteJob(doc.job, 0);
    Forget(block);
    return result;
}

}  // namespace velpdf
