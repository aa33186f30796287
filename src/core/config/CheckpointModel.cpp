/*
 * Pairs each milestone field with the name it is authored under; a name changed here has to change
 * in the content as well.
 */
#include "core/config/CheckpointModel.h"

#include "platform/content/Fields.h"

void CheckpointModel::Describe(platform::Fields<CheckpointModel>& f) {
    f.Field("time", &CheckpointModel::time);
    f.Field("laps", &CheckpointModel::laps);
    f.Field("unlockArea", &CheckpointModel::unlockArea);
    f.Field("reward", &CheckpointModel::reward);
    f.Field("productionMultiple", &CheckpointModel::productionMultiple);
    f.Field("costMultiple", &CheckpointModel::costMultiple);
}
