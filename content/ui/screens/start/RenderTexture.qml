import QtQuick

// The picture that a camera draws into; whoever shows it places it in its own interface.
Item {
    width: 512
    height: 512
}
