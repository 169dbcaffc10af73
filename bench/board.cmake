# The board's storage and canonical form: only this benchmark links the board.
target_link_libraries(bench_board PRIVATE quillon_board)
