#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ReviewModel.h"

namespace sparvel {

// The model's types as the look's views name them: `ReviewModel.Phase.scanning` is the model's own
// phase. The one ReviewModel is created by the application and handed to the views, never by QML.
struct ReviewModelForQml {
    Q_GADGET
    QML_FOREIGN(sparvel::ReviewModel)
    QML_NAMED_ELEMENT(ReviewModel)
    QML_UNCREATABLE("The application's one ReviewModel is handed to the views")
};

}  // namespace sparvel
