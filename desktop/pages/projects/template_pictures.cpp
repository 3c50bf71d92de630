/*
 * Provides one long-lived picture cache through a shared pointer that also keeps alive the network
 * manager it fetches with.
 */
#include "desktop/pages/projects/template_pictures.h"

#include <QDir>
#include <QNetworkAccessManager>

#include "core/storage/response_cache.h"
#include "core/storage/storage_providers.h"
#include "core/widgets/tl_image_cache.h"

namespace tallowen {

namespace {

// The cache with the network manager it fetches through (no cookie jar of the service).
struct TemplatePictures {
    // Declared before the cache because members are destroyed in reverse order: the cache goes
    // first, while its manager still exists.
    std::unique_ptr<QNetworkAccessManager> network = std::make_unique<QNetworkAccessManager>();
    std::unique_ptr<TlImageCache> cache = std::make_unique<TlImageCache>(network.get(), nullptr);
};

}  // namespace

const Provider<std::shared_ptr<TlImageCache>> templatePicturesProvider(
    [](Ref ref) -> std::shared_ptr<TlImageCache> {
        auto pictures = std::make_shared<TemplatePictures>();
        const std::shared_ptr<ResponseCache> responses = ref.read(responseCacheProvider);
        if (responses && responses->directory()) {
            QDir folder(*responses->directory());
            // One level up, so the pictures get a sibling folder: "/c/responses" leads to
            // "/c/template_pictures".
            folder.cdUp();
            pictures->cache->setDiskFolder(folder.filePath(QStringLiteral("template_pictures")));
        }
        // Points at the cache but shares ownership of the whole struct, so the manager lives as
        // long as any holder of the cache.
        return std::shared_ptr<TlImageCache>(pictures, pictures->cache.get());
    },
    ProviderOptions{.autoDispose = false, .name = "templatePicturesProvider"});

}  // namespace tallowen
