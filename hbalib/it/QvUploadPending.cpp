// Stand-ins of the image upload area until it is built: nothing can be read
// back from an adapter, so a flash that needs the running firmware or the
// option ROM images stops with QV_ERR_INVALID_COMMAND, and a rebuilt option
// ROM region holds only the file's images.
#include "hbalib/it/QvFlash.h"
#include "hbalib/it/QvStatus.h"

uint32_t UploadImage(uint32_t, uint8_t, uint8_t*, uint32_t, uint32_t, uint32_t* actualImageSize) {
    if (actualImageSize)
        *actualImageSize = 0;
    return QV_ERR_INVALID_COMMAND;
}

uint32_t GetFirmwareExtendedImage(uint32_t, const uint8_t*, const uint8_t** header, uint32_t*, uint8_t,
                                  uint8_t) {
    if (header)
        *header = nullptr;
    return QV_ERR_IMAGE_NOT_PRESENT;
}

uint32_t doBiosFcodeUpload(QV_LIB_CMD_PARAM*, uint8_t** image, uint32_t* length, uint8_t) {
    *image = nullptr;
    *length = 0;
    return QV_ERR_INVALID_COMMAND;
}

uint32_t LogRomImageVersion(const char*, const uint8_t*, uint32_t) {
    return 0;
}
