return {
    quitAfterFrames = 120,
}
